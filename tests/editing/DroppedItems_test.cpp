/*
 * Builds drop data by hand and checks which items are read from it, and which node name an item
 * yields. The helpers each make one data object from addresses or plain text, and a case adds
 * browser titles or HTML on top where it needs them. Both tests walk a table: the first compares
 * whole lists, so order, count and titles must all match, while the second starts from ready
 * items.
 */
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>
#include <functional>

#include "editing/DroppedItems.h"

namespace tavlo {

// googletest finds this by argument-dependent lookup when a comparison fails, so it has to stay
// outside the unnamed namespace below.
void PrintTo(const DroppedItem& item, std::ostream* out) {
    *out << item.path.toStdString() << " (" << item.title.toStdString() << ")";
}

namespace {

std::unique_ptr<QMimeData> UriList(const QStringList& urls) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const QString& url : urls) list << QUrl(url);
    data->setUrls(list);
    return data;
}

// The pairs of address and title lines a browser gives in UTF-16.
void AddMozillaTitles(QMimeData& data, const QString& lines) {
    // A UTF-16 unit takes two bytes, hence the size times two; no terminating zero is included.
    // The byte array copies the units, so the string may go afterwards.
    data.setData(QStringLiteral("text/x-moz-url"),
                 QByteArray(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2));
}

std::unique_ptr<QMimeData> Text(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

TEST(DroppedItems, ReadsFilesAndAddressesInDropOrder) {
    // With "/tmp/" in front the path comes to 305 characters, well past 260.
    const QString longName = QString(300, u'n');
    struct Case {
        const char* what;
        // A function, so that a case's data is made only when the case runs. The object it returns
        // lives until the comparison is done.
        std::function<std::unique_ptr<QMimeData>()> data;
        std::vector<DroppedItem> expected;
    };
    const Case cases[] = {
        {"files and folders in order, a folder's trailing slash dropped",
         [] {
             // The names are not in alphabetical order, so a sorted result would fail.
             return UriList({"file:///tmp/b.txt", "file:///tmp/a", "file:///tmp/dir/"});
         },
         {{"/tmp/b.txt", {}}, {"/tmp/a", {}}, {"/tmp/dir", {}}}},
        {"escaped and non-Latin names",
         [] { return UriList({"file:///tmp/%C3%A9t%C3%A9%20x.txt"}); },
         {{"/tmp/été x.txt", {}}}},
        {"the root folder", [] { return UriList({"file:///"}); }, {{"/", {}}}},
        {"a path longer than 260 characters is kept whole",
         [&] { return UriList({"file:///tmp/" + longName}); },
         {{"/tmp/" + longName, {}}}},
        {"web, file server and mail addresses; scripts and data left out",
         [] {
             return UriList({"https://example.org/a?b=1", "javascript:alert(1)",
                             "ftp://files.example.org/x", "data:text/plain,hi",
                             "mailto:someone@example.org", "http://example.org/"});
         },
         {{"https://example.org/a?b=1", {}},
          {"ftp://files.example.org/x", {}},
          {"mailto:someone@example.org", {}},
          {"http://example.org/", {}}}},
        {"titles from a browser's address and title lines",
         [] {
             auto data = UriList({"https://example.org/a", "https://example.org/b"});
             AddMozillaTitles(*data,
                              "https://example.org/a\nPage A\nhttps://example.org/b\nPage B");
             return data;
         },
         {{"https://example.org/a", "Page A"}, {"https://example.org/b", "Page B"}}},
        {"a title from the one link of the HTML",
         [] {
             // The expected title shows both steps: the entity becomes a plain "&", and the bold
             // tags go while their text stays.
             auto data = UriList({"https://example.org/"});
             data->setHtml(
                 "<meta charset='utf-8'><a href=\"https://example.org/\">Fish &amp; "
                 "<b>Chips</b></a>");
             return data;
         },
         {{"https://example.org/", "Fish & Chips"}}},
        {"a plain text address",
         [] { return Text(" https://example.org/x \n"); },
         {{"https://example.org/x", {}}}},
        {"plain text addresses one per line, www. pages included",
         [] { return Text("www.example.org\r\nmailto:a@example.org"); },
         {{"www.example.org", {}}, {"mailto:a@example.org", {}}}},
        {"prose is no address", [] { return Text("see https://example.org/ now"); }, {}},
        {"a line of prose among addresses spoils them all",
         [] { return Text("https://example.org/\nSongs"); },
         {}},
        {"no data", [] { return std::make_unique<QMimeData>(); }, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DroppedItemsOf(*c.data()), c.expected) << c.what;
}

// Only the last extension goes: "archive.tar.gz" gives "archive.tar", and "photos.2024" gives
// "photos" although the ending is a number. A name whose only dot comes first is kept whole. A
// title wins over the address unless it is blank, and a line break in it is removed, not turned
// into a space.
TEST(DroppedItems, NamesANodeAfterTheFileWithoutItsExtensionOrAfterThePage) {
    struct Case {
        DroppedItem item;
        const char* expected;
    };
    const Case cases[] = {
        {{"/home/ann/report.pdf", {}}, "report"},
        {{"/home/ann/archive.tar.gz", {}}, "archive.tar"},
        {{"/home/ann/My Folder", {}}, "My Folder"},
        {{"/home/ann/photos.2024", {}}, "photos"},
        {{"/home/ann/.profile", {}}, ".profile"},
        {{"/home/ann/  indented.txt", {}}, "indented"},
        {{"/", {}}, "/"},
        {{"https://example.org/", "Example Page"}, "Example Page"},
        {{"https://example.org/", "Two\nLines"}, "TwoLines"},
        {{"https://example.org/", " \t "}, "https://example.org/"},
        {{"mailto:a@example.org", {}}, "mailto:a@example.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DroppedNodeName(c.item), QString::fromUtf8(c.expected))
            << c.item.path.toStdString();
}

}  // namespace
}  // namespace tavlo
