#include "model/PackedLinks.h"

#include <cstring>
#include <new>

#include "common/Utf8Bytes.h"

namespace tavlo {

// The block: Header, one NodeRef per "Hyperlink" record, one Entry per record, then each
// record's texts: the kind's (only when it is none of the known kinds), the path and the
// description, each as a LEB128 length and its UTF-8 bytes.
struct PackedLinks::Header {
    uint32_t count;
    uint32_t hyperlinks;
};

struct PackedLinks::Entry {
    uint32_t offset;  // of the record's texts, from the start of the texts
    uint32_t kind : 8;
    // 24 bits limit a list to 16,777,216 distinct slots.
    uint32_t slot : 24;  // among the NodeRefs; "Hyperlink" records only
};

namespace {

// A kind's position here is its code in Entry, so kHyperlinkCode must stay equal to the position
// of Hyperlink.
const QString* const kKnownKinds[] = {
    &LinkKind::LocalOrLan,  &LinkKind::Mail,           &LinkKind::Ftp,     &LinkKind::Hyperlink,
    &LinkKind::DataPackage, &LinkKind::RecycleStation, &LinkKind::BookMark};
constexpr uint8_t kHyperlinkCode = 3;
constexpr uint8_t kNoKind = std::size(kKnownKinds);
constexpr uint8_t kOtherKind = kNoKind + 1;

uint8_t KindCode(QAnyStringView kind) {
    if (kind.isEmpty()) return kNoKind;
    // Loaded kinds are the shared constants themselves: telling them apart by address
    // spares a comparison of texts per record.
    for (uint8_t code = 0; code < kNoKind; ++code)
        if (kind.data() == kKnownKinds[code]->constData() &&
            kind.size() == kKnownKinds[code]->size())
            return code;
    // Equal text can also lie at another address, as with a view of UTF-8 bytes, so the texts are
    // compared before the kind counts as unknown.
    for (uint8_t code = 0; code < kNoKind; ++code)
        if (QAnyStringView::equal(kind, *kKnownKinds[code])) return code;
    return kOtherKind;
}

void AppendText(std::string& out, QAnyStringView text) {
    std::string converted;
    const QByteArrayView bytes = Utf8Bytes(text, converted);
    // Writes seven bits per byte, lowest first, with the high bit set while more follow: length
    // 300 becomes 0xAC 0x02. An empty text still writes one zero byte, which ReadText needs to
    // step past it.
    for (auto length = static_cast<uint64_t>(bytes.size());; length >>= 7) {
        if (length < 0x80) {
            out.push_back(static_cast<char>(length));
            break;
        }
        out.push_back(static_cast<char>((length & 0x7F) | 0x80));
    }
    if (!bytes.isEmpty()) out.append(bytes.data(), size_t(bytes.size()));
}

// Reads the text at p and moves p past it.
QUtf8StringView ReadText(const char*& p) {
    uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        length |= uint64_t(byte & 0x7F) << shift;
        if (byte < 0x80) break;
    }
    // The view points into the block, so it is valid only until the block is freed.
    const QUtf8StringView text(p, static_cast<qsizetype>(length));
    p += length;
    return text;
}

}  // namespace

PackedLinks& PackedLinks::operator=(PackedLinks&& other) noexcept {
    if (this != &other) {
        // The old block goes first, or its NodeRefs would never be destroyed.
        Release();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

PackedLinks::Header* PackedLinks::Head() const {
    return reinterpret_cast<Header*>(block_);
}

NodeRef* PackedLinks::Refs() const {
    return reinterpret_cast<NodeRef*>(block_ + sizeof(Header));
}

PackedLinks::Entry* PackedLinks::Entries() const {
    return reinterpret_cast<Entry*>(Refs() + Head()->hyperlinks);
}

const char* PackedLinks::TextsOf(int index) const {
    // Offsets count from the end of the entry table, where the texts begin.
    return reinterpret_cast<const char*>(Entries() + Head()->count) + Entries()[index].offset;
}

size_t PackedLinks::Size() const {
    const int last = Count() - 1;
    const char* p = TextsOf(last);
    if (Entries()[last].kind == kOtherKind) ReadText(p);
    ReadText(p);
    ReadText(p);
    return size_t(p - block_);
}

void PackedLinks::Release() {
    if (!block_) return;
    NodeRef* refs = Refs();
    // The NodeRefs were made by placement new, so freeing the block alone would not run their
    // destructors.
    for (uint32_t i = 0; i < Head()->hyperlinks; ++i) refs[i].~NodeRef();
    BlockSlabs::Free(block_);
    block_ = nullptr;
}

int PackedLinks::Count() const {
    return block_ ? static_cast<int>(Head()->count) : 0;
}

QString PackedLinks::Kind(int index) const {
    const uint8_t code = Entries()[index].kind;
    if (code < kNoKind) return *kKnownKinds[code];
    if (code == kNoKind) return QString();
    const char* p = TextsOf(index);
    return LinkKind::Interned(ReadText(p).toString());
}

bool PackedLinks::IsHyperlink(int index) const {
    return Entries()[index].kind == kHyperlinkCode;
}

QUtf8StringView PackedLinks::Path(int index) const {
    const char* p = TextsOf(index);
    // A record of an unknown kind has the kind's text in front of its path; reading it moves p on.
    if (Entries()[index].kind == kOtherKind) ReadText(p);
    return ReadText(p);
}

QUtf8StringView PackedLinks::Description(int index) const {
    const char* p = TextsOf(index);
    if (Entries()[index].kind == kOtherKind) ReadText(p);
    ReadText(p);
    return ReadText(p);
}

NodeRef* PackedLinks::Linked(int index) const {
    return IsHyperlink(index) ? Refs() + Entries()[index].slot : nullptr;
}

PackedLinks PackedLinks::WithPath(int index, QAnyStringView path) const {
    std::string newPath;
    AppendText(newPath, path);
    const char* oldPath = TextsOf(index);
    if (Entries()[index].kind == kOtherKind) ReadText(oldPath);
    const char* afterPath = oldPath;
    ReadText(afterPath);
    // The block anew with the one text in place of the other; every later record's texts
    // move by the difference, and the kinds, so every NodeRef's slot, stay.
    const size_t size = Size();
    const auto grows = static_cast<ptrdiff_t>(newPath.size()) - (afterPath - oldPath);
    PackedLinks replacement;
    replacement.block_ =
        static_cast<char*>(BlockSlabs::AllocateSingle(size_t(ptrdiff_t(size) + grows)));
    *replacement.Head() = *Head();
    for (uint32_t i = 0; i < Head()->hyperlinks; ++i)
        new (replacement.Refs() + i) NodeRef(Refs()[i]);
    const int count = Count();
    Entry* entries = replacement.Entries();
    std::memcpy(entries, Entries(), sizeof(Entry) * size_t(count));
    for (int i = index + 1; i < count; ++i)
        entries[i].offset = static_cast<uint32_t>(ptrdiff_t(entries[i].offset) + grows);
    const char* texts = reinterpret_cast<const char*>(Entries() + count);
    char* out = reinterpret_cast<char*>(entries + count);
    const auto put = [&out](const char* from, size_t bytes) {
        if (bytes) std::memcpy(out, from, bytes);
        out += bytes;
    };
    put(texts, size_t(oldPath - texts));
    put(newPath.data(), newPath.size());
    put(afterPath, size_t(block_ + size - afterPath));
    return replacement;
}

LinkListPtr PackedLinks::Unpack() {
    auto list = std::make_shared<LinkList>();
    list->Reserve(Count());
    for (int i = 0; i < Count(); ++i) {
        LinkRecord& record = list->Add({Kind(i), Path(i).toString(), Description(i).toString()});
        // The reference is moved out before Release destroys what is left in the block.
        if (NodeRef* linked = Linked(i)) record.LinkedNode = std::move(*linked);
    }
    Release();
    return list;
}

PackedLinks PackedLinks::Copy(BlockSlabs* slabs) const {
    PackedLinks copy;
    if (!block_) return copy;
    const size_t size = Size();
    copy.block_ =
        static_cast<char*>(slabs ? slabs->Allocate(size) : BlockSlabs::AllocateSingle(size));
    *copy.Head() = *Head();
    // Each reference counts as a holder of its node; the rest is plain bytes.
    const uint32_t hyperlinks = Head()->hyperlinks;
    for (uint32_t i = 0; i < hyperlinks; ++i) new (copy.Refs() + i) NodeRef(Refs()[i]);
    const auto* rest = reinterpret_cast<const char*>(Entries());
    std::memcpy(copy.Entries(), rest, size - size_t(rest - block_));
    return copy;
}

void PackedLinks::Builder::Add(QAnyStringView kind, QAnyStringView path,
                               QAnyStringView description) {
    const uint8_t code = KindCode(kind);
    // The offset is taken before any text is appended, so it marks the record's first text.
    entries_.push_back({code, static_cast<uint32_t>(text_.size())});
    if (code == kOtherKind) AppendText(text_, kind);
    AppendText(text_, path);
    AppendText(text_, description);
    if (code == kHyperlinkCode) ++hyperlinks_;
}

PackedLinks PackedLinks::Builder::Finish() {
    PackedLinks packed;
    // Without records there is no block, which is what makes operator bool false and Count 0.
    if (entries_.empty()) return packed;
    const size_t refsSize = sizeof(NodeRef) * size_t(hyperlinks_);
    const size_t entriesSize = sizeof(Entry) * entries_.size();
    const size_t size = sizeof(Header) + refsSize + entriesSize + text_.size();
    packed.block_ =
        static_cast<char*>(manyLists_ ? slabs_.Allocate(size) : BlockSlabs::AllocateSingle(size));
    *packed.Head() = {static_cast<uint32_t>(entries_.size()), static_cast<uint32_t>(hyperlinks_)};
    NodeRef* refs = packed.Refs();
    // The references start out default-constructed; a caller fills them through Linked.
    for (int i = 0; i < hyperlinks_; ++i) new (refs + i) NodeRef();
    Entry* entries = packed.Entries();
    uint32_t slot = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const uint8_t code = entries_[i].kind;
        // Slots are handed out in record order: kinds Hyperlink, BookMark, Hyperlink get 0, 0, 1.
        // The 0 of the bookmark is not used, since Linked checks the kind first.
        entries[i] = {entries_[i].offset, code, code == kHyperlinkCode ? slot++ : 0};
    }
    std::memcpy(entries + entries_.size(), text_.data(), text_.size());
    // Emptying the collected state lets the next Add start a new list at offset 0.
    entries_.clear();
    text_.clear();
    hyperlinks_ = 0;
    return packed;
}

}  // namespace tavlo
