#include "model/NameCollation.h"

#include <unicode/ucol.h>

#include <QChar>
#include <QLocale>
#include <cstring>
#include <memory>

#include "common/Utf8Bytes.h"
#include "model/NodeName.h"

namespace tavlo {

namespace {

// The C locale compares UTF-16 code units after case folding, as QString's case-blind
// compare does.
class CodeUnitCollation final : public NameCollation {
  public:
    int Compare(QStringView a, QStringView b) const override {
        return a.compare(b, Qt::CaseInsensitive);
    }

    void AppendKey(QStringView name, std::string& out) const override {
        AppendCaseFoldedKey(name, out);
    }
};

// Secondary strength ignores case but not accents, as QCollator's case-blind mode.
class IcuCollation final : public NameCollation {
  public:
    explicit IcuCollation(UCollator* collator) : collator_(collator) {}
    ~IcuCollation() override { ucol_close(collator_); }

    int Compare(QStringView a, QStringView b) const override {
        return ucol_strcoll(collator_, Chars(a), Length(a), Chars(b), Length(b));
    }

    void AppendKey(QStringView name, std::string& out) const override {
        const size_t start = out.size();
        out.resize(start + static_cast<size_t>(name.size()) * 4 + 16);
        for (;;) {
            const int32_t capacity = static_cast<int32_t>(out.size() - start);
            const int32_t needed =
                ucol_getSortKey(collator_, Chars(name), Length(name),
                                reinterpret_cast<uint8_t*>(out.data() + start), capacity);
            if (needed <= capacity) {
                out.resize(start + static_cast<size_t>(needed));
                return;
            }
            out.resize(start + static_cast<size_t>(needed));
        }
    }

  private:
    static const UChar* Chars(QStringView s) { return reinterpret_cast<const UChar*>(s.utf16()); }
    static int32_t Length(QStringView s) { return static_cast<int32_t>(s.size()); }

    UCollator* collator_;
};

}  // namespace

std::unique_ptr<NameCollation> NameCollation::ForLocale(const QString& localeName) {
    const QLocale locale(localeName);
    if (locale.language() != QLocale::C) {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* collator = ucol_open(locale.name().toLatin1().constData(), &status);
        if (U_SUCCESS(status)) {
            ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
            ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
            if (U_SUCCESS(status)) return std::make_unique<IcuCollation>(collator);
            ucol_close(collator);
        }
    }
    return std::make_unique<CodeUnitCollation>();
}

const NameCollation& NameCollation::Current() {
    // One per thread: a large tree is sorted on two, and a collator is not promised to
    // be safe to share.
    thread_local const std::unique_ptr<NameCollation> current = ForLocale(QLocale().name());
    return *current;
}

void AppendCaseFoldedKey(QStringView text, std::string& out) {
    // Each unit is shifted by one so that no byte is 0x00; UTF-8 lead bytes never
    // reach 0xFF either.
    const auto append = [&out](char32_t unit) { AppendUtf8(unit + 1, out); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            const char32_t folded =
                QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text[++i].unicode()));
            append(QChar::highSurrogate(folded));
            append(QChar::lowSurrogate(folded));
        } else {
            append(QChar::toCaseFolded(unit));
        }
    }
}

void AppendCaseFoldedKey(QUtf8StringView text, std::string& out) {
    // Names are mostly ASCII, whose key is made byte by byte; the rest from UTF-16.
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text.data()[i]);
        if (byte >= 0x80) break;
        const char16_t folded = byte >= 'A' && byte <= 'Z' ? char16_t(byte | 0x20) : byte;
        AppendUtf8(folded + 1, out);
    }
    if (i == text.size()) return;
    thread_local std::u16string rest;
    rest.clear();
    AppendUtf16(text.sliced(i), rest);
    AppendCaseFoldedKey(QStringView(rest), out);
}

int CompareKeys(std::string_view a, std::string_view b) {
    const int common = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (common != 0) return common;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace tavlo
