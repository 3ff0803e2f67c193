/*
 * Supplies the shared strings and lists that keep link records small, and the record-by-record
 * copy of a list.
 */
#include "model/LinkRecord.h"

namespace tavlo {

QString LinkKind::Interned(const QString& kind) {
    for (const QString* known :
         {&LocalOrLan, &Hyperlink, &DataPackage, &Mail, &Ftp, &RecycleStation, &BookMark})
        if (*known == kind) return *known;
    // An unknown kind is kept as given, not rejected.
    return kind;
}

LinkList CopyOfRecords(const LinkList& from) {
    LinkList list;
    list.Reserve(from.Count());
    for (int i = 0; i < from.Count(); ++i) {
        const LinkRecord& source = *from.At(i);
        LinkRecord& copy =
            list.Add({source.FileDepositary, source.FPlaceName, source.FileDescription});
        if (source.FileDepositary == LinkKind::Hyperlink) copy.LinkedNode = source.LinkedNode;
    }
    return list;
}

const LinkListPtr& SharedEmptyList() {
    // The static pointer is itself one owner, so a node holding this list sees a use count above 1
    // and copies before writing.
    static const LinkListPtr empty = std::make_shared<LinkList>();
    return empty;
}

}  // namespace tavlo
