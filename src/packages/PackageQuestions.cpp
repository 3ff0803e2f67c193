/*
 * Wraps a PersonInterface in callbacks that put a question and turn the answer into a bool; any
 * answer but the agreeing button counts as no.
 */
#include "packages/PackageQuestions.h"

#include "common/PersonInterface.h"

namespace tavlo {

PackageDecision ResumeBackupQuestion(PersonInterface& person) {
    // The lambda holds person by reference, so person must outlive the returned decision.
    return [&person](const QString& question) {
        return person.Ask(question, PersonInterface::Icon::Question,
                          PersonInterface::Ok | PersonInterface::Cancel,
                          PersonInterface::Ok) == PersonInterface::Ok;
    };
}

PackageDecision SaveQuestion(PersonInterface& person) {
    return [&person](const QString& question) {
        return person.Ask(question, PersonInterface::Icon::Warning,
                          PersonInterface::Yes | PersonInterface::No,
                          PersonInterface::No) == PersonInterface::Yes;
    };
}

}  // namespace tavlo
