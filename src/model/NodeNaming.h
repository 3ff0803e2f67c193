#pragma once

#include <QAnyStringView>
#include <QSet>
#include <QString>
#include <QStringList>

#include "model/NodeTree.h"

namespace tavlo {

// A name typed by the person, made safe for the outline file: line breaks removed, then
// leading TABs and spaces dropped (either would change the tree when read back).
QString CleanNodeName(const QString& typed);
// Node names are compared ignoring case.
bool SameNodeName(QAnyStringView a, QAnyStringView b);

// The base, or the base followed by the smallest number, that no sibling from the first
// sibling on carries (ignoring case). The skipped node, when given, is left out, for
// naming a node that is itself one of the siblings.
QString FreeName(const TNode* firstSibling, const QString& base, const TNode* skipped = nullptr);

// The names of one level, for naming several new nodes there in one go: each level is
// read once, and every name given out counts as taken from then on.
class SiblingNames {
  public:
    // The siblings from the first one on, other than skipped, whose names might clash
    // with a name made from one of the bases.
    SiblingNames(const TNode* firstSibling, const QStringList& bases,
                 const TNode* skipped = nullptr);
    // The base, or the base followed by the smallest number, that is not taken (ignoring
    // case); taken from then on.
    QString Take(const QString& base);

  private:
    QSet<QString> taken_;  // case-folded
};

}  // namespace tavlo
