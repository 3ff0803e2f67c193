#include "model/LinkRecord.h"

namespace tavlo {

QString LinkKind::Interned(const QString& kind) {
    for (const QString* known :
         {&LocalOrLan, &Hyperlink, &DataPackage, &Mail, &Ftp, &RecycleStation, &BookMark})
        if (*known == kind) return *known;
    return kind;
}

LinkRecord* LinkList::Insert(int index) {
    return records_.insert(records_.begin() + index, std::make_unique<LinkRecord>())->get();
}

}  // namespace tavlo
