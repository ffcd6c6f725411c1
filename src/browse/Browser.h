#pragma once

#include <QString>

namespace mirel {

// What the file and directory commands may ask of the browser column. The browser pane
// answers it; the commands never see its controls.
class Browser {
public:
    virtual ~Browser() = default;

    virtual bool PathListShown() const = 0;
    // The folder of the selected path list entry, or of the directory list when no path
    // list is shown.
    virtual QString BrowsedDirectory() const = 0;
    // The file list's selected name, "" when none.
    virtual QString SelectedFileName() const = 0;
    // Reads the current directory's files again.
    virtual void RefreshFiles() = 0;
    // Makes the file list's selected entry the current file and shows it.
    virtual void ShowSelectedFile() = 0;
    // Selects the file of that name in the file list (even one the pattern hides) and
    // shows it; false when the directory has no such file.
    virtual bool ShowFile(const QString& name) = 0;
    // The text area no longer belongs to a file: browsing glbPathname again.
    virtual void LeaveFileForDirectory() = 0;
    // A directory was created in, or the current one renamed to, this path: the shown
    // path list or directory list takes it in.
    virtual void DirectoryCreated(const QString& directory) = 0;
    virtual void DirectoryRenamed(const QString& directory) = 0;
};

}  // namespace mirel
