#pragma once

#include <QStringView>
#include <QUtf8StringView>
#include <memory>
#include <string>

namespace tavlo {

// How node names compare among siblings: ignoring case, by the rules of the program's
// locale (ICU, as QCollator uses it), or by UTF-16 code units in the C locale. Sort keys let a
// long list compare each name once; a key compares by its bytes exactly as Compare does.
class NameCollation {
  public:
    virtual ~NameCollation() = default;

    // The collation of the program's locale, made at first use.
    static const NameCollation& Current();
    // For tests: the collation of a given locale name ("C", "en_US", "de_DE", ...).
    static std::unique_ptr<NameCollation> ForLocale(const QString& localeName);

    // Negative, zero or positive as a sorts before, with or after b.
    virtual int Compare(QStringView a, QStringView b) const = 0;
    // Appends name's key to out; keys compare with CompareKeys.
    virtual void AppendKey(QStringView name, std::string& out) const = 0;
};

// A key of text that compares as QStringView::compare with Qt::CaseInsensitive does
// (UTF-16 code units after case folding). It holds neither the byte 0x00 nor 0xFF, so
// either can end it or follow it.
void AppendCaseFoldedKey(QStringView text, std::string& out);
// The same key of UTF-8 text, as of its UTF-16 form (an invalid byte is U+FFFD).
void AppendCaseFoldedKey(QUtf8StringView text, std::string& out);

// Byte-wise, a key that is a prefix of another first.
int CompareKeys(std::string_view a, std::string_view b);

}  // namespace tavlo
