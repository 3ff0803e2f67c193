/*
 * Turns a question into a yes-or-no result by comparing the person's answer with the one button
 * that agrees, so every other answer counts as a refusal.
 */
#include "packages/PackageQuestions.h"

#include "common/PersonInterface.h"

namespace tavlo {

bool PersonAgreesToResumeBackup(const QString& question) {
    return Person().Ask(question, PersonInterface::Icon::Question,
                        PersonInterface::Ok | PersonInterface::Cancel,
                        PersonInterface::Ok) == PersonInterface::Ok;
}

// Agreeing here loses links, hence the warning icon and the refusing button as default.
bool PersonAgreesToDropLinks(const QString& question) {
    return Person().Ask(question, PersonInterface::Icon::Warning,
                        PersonInterface::Yes | PersonInterface::No,
                        PersonInterface::No) == PersonInterface::Yes;
}

}  // namespace tavlo
