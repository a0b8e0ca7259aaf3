#pragma once

// The working folder holds customers' names and phones: its files are for their owner only.

#include <QString>

namespace tovel {

// From now on this process creates files 0600 and folders 0700 (umask 077); call it first
// thing in the program and in every tool that writes into a working folder.
void create_private_files();

// Takes group and other access away from what already exists of the working folder's store,
// settings, logs, receipt archive and `backup_folder` (files made by an older version).
void make_working_folder_private(const QString& working_dir, const QString& backup_folder);

} // namespace tovel
