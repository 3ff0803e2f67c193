/*
 * Feeds short lists of link paths to BuildFileTree and compares the whole resulting tree, written
 * out as text, with the expected text. Each list becomes rows numbered by position, the rows
 * become a tree, and the tree becomes one indented line per node. The position numbers come back
 * out in those lines, so a case shows which links ended up in which node as well as how the nodes
 * nest. Every case builds its own tree, so no case depends on another.
 */
#include "exchange/FileTree.h"

#include <gtest/gtest.h>

#include "common/TQvProgressBar.h"
#include "support/QtPrinters.h"

namespace tavlo {
namespace {

struct Link {
    // UTF-16, so that a path such as the one with U+3000 can be written straight into the table.
    // It is read up to its terminating zero, so a path with a NUL inside cannot be given here.
    const char16_t* path;
    bool isFile;
};

// Rows as the scratch fill gives them, one link per preview node, numbered in order.
std::vector<FileInfoRow> RowsOf(std::initializer_list<Link> links) {
    std::vector<FileInfoRow> rows;
    int node = 0;
    for (const Link& link : links) {
        const QString path = QString::fromUtf16(link.path);
        // The position in the list becomes the reference number, so adding a link in the middle of
        // a case shifts the numbers expected for all later ones. The upper-cased copy lets paths
        // that differ only in case compare equal: "/DOCS/a.txt" and "/docs/A.TXT" both give
        // "/DOCS/A.TXT", and that case expects one node with references 2,3.
        rows.push_back({{node++, 0}, path, path.toUpper(), link.isFile});
    }
    return rows;
}

// One line per file-tree node in pre-order: TABs for depth, the name, the path and the
// references to links.
QString Describe(const FileTree& files) {
    QStringList lines;
    const TNodeTree& tree = files.Tree();
    for (int i = 0; i < tree.Count(); ++i) {
        const TNode* node = tree.NodeAt(i);
        const ExportNode& facts = files.Of(node);
        QStringList refs;
        for (const LinkRef& ref : facts.Refs) refs << QString::number(ref.NodeAbsoluteIndex);
        // Counts the parents up to the top level: 0 for a top node, 2 for y.txt under b under a,
        // which gives it two TABs.
        int depth = 0;
        for (const TNode* up = node->Parent(); up; up = up->Parent()) ++depth;
        // The angle brackets make blanks at the ends of a path visible, as in "</aB/i >". Only
        // folders get the ending " dir"; a file's line stops after its references.
        lines << QString(depth, u'\t') + node->Text() + " <" + facts.Path + "> " + refs.join(',') +
                     (facts.IsFile ? "" : " dir");
    }
    return lines.join('\n');
}

// The person is declared before the progress bar built from it, and so also outlives it.
QString Build(std::initializer_list<Link> links) {
    FileTree files;
    SilentPerson person;
    TQvProgressBar progress(person);
    BuildFileTree(RowsOf(links), files, progress);
    return Describe(files);
}

constexpr bool kFile = true;
constexpr bool kFolder = false;

// The build nests rows by path, walking the top level from an anchor that only moves
// past folders a row sorts after: the shapes here, odd ones included, are what it has
// always made, so that file trees and the copies' places stay as they were.
TEST(FileTreeTest, BuildKeepsItsShapes) {
    struct Case {
        const char* name;
        // The list does not own its links: their array lives as long as the table below. A Case
        // returned from a function would be left pointing at links that are gone.
        std::initializer_list<Link> links;
        // Read as UTF-8, with one line per node and no line break at the end.
        const char* tree;
    };
    // Sharing a prefix is not enough to nest, and neighbours matter. By character code a space
    // comes before a slash, so "/A B" falls between "/A" and "/A/B"; the second case has all three
    // and expects b at the top level beside a.
    const Case cases[] = {
        {"nested folders and files",
         {{u"/a/b/y.txt", kFile},
          {u"/a", kFolder},
          {u"/c.txt", kFile},
          {u"/a/b", kFolder},
          {u"/a/x.txt", kFile}},
         "a </a> 1 dir\n"
         "\tb </a/b> 3 dir\n"
         "\t\ty.txt </a/b/y.txt> 0\n"
         "\tx.txt </a/x.txt> 4\n"
         "c.txt </c.txt> 2"},
        {"shared prefixes that do not hold each other",
         {{u"/a", kFolder},
          {u"/a b", kFolder},
          {u"/a/b", kFolder},
          {u"/ab", kFolder},
          {u"/a/b/f", kFile},
          {u"/ab/g", kFile},
          {u"/a b/h", kFile},
          {u"/a/f", kFile},
          {u"/abc", kFile}},
         "a </a> 0 dir\n"
         "a b </a b> 1 dir\n"
         "\th </a b/h> 6\n"
         "b </a/b> 2 dir\n"
         "\tf </a/b/f> 4\n"
         "ab </ab> 3 dir\n"
         "\tg </ab/g> 5\n"
         "f </a/f> 7\n"
         "abc </abc> 8"},
        {"several links to one path",
         {{u"/a/f", kFile}, {u"/a", kFolder}, {u"/a/f", kFile}, {u"/a", kFolder}, {u"/a/f", kFile}},
         "a </a> 1,3 dir\n"
         "\tf </a/f> 0,2,4"},
        {"case differences meet in one node",
         {{u"/Docs", kFolder},
          {u"/docs/Sub", kFolder},
          {u"/DOCS/a.txt", kFile},
          {u"/docs/A.TXT", kFile},
          {u"/Docs/b.txt", kFile},
          {u"/X", kFile},
          {u"/x/y", kFile}},
         "Docs </Docs> 0 dir\n"
         "\tSub </docs/Sub> 1 dir\n"
         "\ta.txt </DOCS/a.txt> 2,3\n"
         "\tb.txt </Docs/b.txt> 4\n"
         "X </X> 5\n"
         "\ty </x/y> 6"},
        {"root-level files and drive roots",
         {{u"/", kFolder},
          {u"/f.txt", kFile},
          {u"/etc/x", kFile},
          {u"C:\\", kFolder},
          {u"C:\\a.txt", kFile},
          {u"C:\\Dir\\b.txt", kFile},
          {u"D:\\c.txt", kFile}},
         "/ </> 0 dir\n"
         "\tx </etc/x> 2\n"
         "\tf.txt </f.txt> 1\n"
         "C <C:\\> 3 dir\n"
         "\ta.txt <C:\\a.txt> 4\n"
         "\tb.txt <C:\\Dir\\b.txt> 5\n"
         "c.txt <D:\\c.txt> 6"},
        {"a file past the last folder leaves the anchor there",
         {{u"/A", kFolder}, {u"/A B.txt", kFile}, {u"/A/c.txt", kFile}, {u"/A/d.txt", kFile}},
         "A </A> 0 dir\n"
         "\tc.txt </A/c.txt> 2\n"
         "\td.txt </A/d.txt> 3\n"
         "A B.txt </A B.txt> 1"},
        {"a file past a folder leaves later files of that folder at the top",
         {{u"/A", kFolder},
          {u"/Z", kFolder},
          {u"/A B.txt", kFile},
          {u"/A/c.txt", kFile},
          {u"/A/d.txt", kFile},
          {u"/Z/e.txt", kFile}},
         "A </A> 0 dir\n"
         "Z </Z> 1 dir\n"
         "\te.txt </Z/e.txt> 5\n"
         "A B.txt </A B.txt> 2\n"
         "c.txt </A/c.txt> 3\n"
         "d.txt </A/d.txt> 4"},
        {"clashing names side by side",
         {{u"/one/same.txt", kFile},
          {u"/two/same.txt", kFile},
          {u"/one", kFolder},
          {u"/three/one", kFolder},
          {u"/three/one/same.txt", kFile}},
         "one </one> 2 dir\n"
         "\tsame.txt </one/same.txt> 0\n"
         "one </three/one> 3 dir\n"
         "\tsame.txt </three/one/same.txt> 4\n"
         "same.txt </two/same.txt> 1"},
        {"network paths from a Windows package",
         {{u"\\\\server\\share", kFolder},
          {u"\\\\server\\share\\x.doc", kFile},
          {u"\\\\server\\other\\y.doc", kFile},
          {u"\\\\server\\share\\sub\\z.doc", kFile}},
         "share <\\\\server\\share> 0 dir\n"
         "\tz.doc <\\\\server\\share\\sub\\z.doc> 3\n"
         "\tx.doc <\\\\server\\share\\x.doc> 1\n"
         "y.doc <\\\\server\\other\\y.doc> 2"},
        {"blanks around paths",
         {{u" /lead", kFolder},
          {u"/aB", kFolder},
          {u"/a\u3000", kFolder},
          {u"/a/f", kFile},
          {u"/ac", kFile},
          {u"/a /g", kFile},
          {u" /lead/h", kFile},
          {u"/aB/i ", kFile}},
         "lead < /lead> 0 dir\n"
         "\th < /lead/h> 6\n"
         "aB </aB> 1 dir\n"
         "\ti  </aB/i > 7\n"
         "a\u3000 </a\u3000> 2 dir\n"
         "\tf </a/f> 3\n"
         "g </a /g> 5\n"
         "ac </ac> 4"},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the empty list the joined text has no lines at all, and QString treats that as equal
        // to "".
        EXPECT_EQ(Build(c.links), QString::fromUtf8(c.tree));
    }
}

}  // namespace
}  // namespace tavlo
