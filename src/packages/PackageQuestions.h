#pragma once

#include <QString>

namespace tavlo {

// The decisions loading and saving need, put to the person as questions (the window and
// tavlo-cli both ask them this way).

// Load the backups in place of files that cannot be read? OK or Cancel, OK preselected.
bool PersonAgreesToResumeBackup(const QString& question);
// Save although links that no node takes are dropped? Yes or No, No preselected.
bool PersonAgreesToDropLinks(const QString& question);

}  // namespace tavlo
