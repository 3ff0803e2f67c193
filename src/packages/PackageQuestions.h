#pragma once

#include <QString>
#include <functional>

namespace tavlo {

class PersonInterface;

// The decisions loading and saving need, put to the person as questions (the window and
// tavlo-cli both ask them this way). Given a question, whether to go on.
using PackageDecision = std::function<bool(const QString& question)>;

// Load the backups in place of files that cannot be read? OK or Cancel, OK preselected.
PackageDecision ResumeBackupQuestion(PersonInterface& person);
// Go on with a save that loses something: links that no node takes, another program's
// change, the parts of the package its load left out? Yes or No, No preselected.
PackageDecision SaveQuestion(PersonInterface& person);

}  // namespace tavlo
