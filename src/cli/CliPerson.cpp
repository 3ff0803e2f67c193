/*
 * Messages and questions both end up on standard error, so standard output stays free for results.
 * Ask prints its text through Tell, which means that a question answered without reading is still
 * shown and that one of the Error kind raises errors_. The reply is then reduced to one button by
 * Positive or Negative.
 */
#include "cli/CliPerson.h"

#include <unistd.h>
#include <cstdio>
#include <iostream>
#include <string>

namespace tavlo {

namespace {

const char* Label(PersonInterface::Icon icon) {
    switch (icon) {
        case PersonInterface::Icon::Error:
            return "error";
        case PersonInterface::Icon::Warning:
            return "warning";
        case PersonInterface::Icon::Question:
            return "question";
        case PersonInterface::Icon::Information:
        case PersonInterface::Icon::None:
            break;
    }
    return "info";
}

PersonInterface::Button Positive(PersonInterface::Buttons buttons) {
    return (buttons & PersonInterface::Yes) ? PersonInterface::Yes : PersonInterface::Ok;
}

PersonInterface::Button Negative(PersonInterface::Buttons buttons) {
    // Cancel goes before No: with Yes, No and Cancel offered, a refusal gives Cancel. With Ok
    // alone, both helpers give Ok.
    if (buttons & PersonInterface::Cancel) return PersonInterface::Cancel;
    return (buttons & PersonInterface::No) ? PersonInterface::No : PersonInterface::Ok;
}

}  // namespace

void CliPerson::Tell(const QString& text, Icon icon) {
    if (icon == Icon::Error) ++errors_;
    std::fprintf(stderr, "tavlo-cli: %s: %s\n", Label(icon), text.toLocal8Bit().constData());
}

PersonInterface::Button CliPerson::Ask(const QString& text, Icon icon, Buttons buttons, Button) {
    Tell(text, icon);
    if (assumeYes_) return Positive(buttons);
    // Without a terminal the question is declined and no input line is used up.
    if (!::isatty(STDIN_FILENO)) return Negative(buttons);
    std::fprintf(stderr, "[y/N] ");
    std::string answer;
    std::getline(std::cin, answer);
    // Only the first character counts, so "yes" and "Y" agree; an empty line or the end of input
    // declines.
    return (!answer.empty() && (answer[0] == 'y' || answer[0] == 'Y')) ? Positive(buttons)
                                                                       : Negative(buttons);
}

}  // namespace tavlo
