/*
 * Supplies the texts of the Help menu: the help page HTML, and the About and contact messages. The
 * page is read from the shared data file when that file can be read, and otherwise from the copy
 * compiled into the program. HelpPageHtml is the only reader of the file, and BuiltInHelpPageHtml
 * returns the compiled copy directly. The About and contact texts are joined with CrLf line
 * breaks.
 */
#include "help/HelpPage.h"

#include "app/ProgramPaths.h"
#include "app/TextDecoding.h"
#include "app/modConfig.h"

namespace mirel {

namespace {

// A raw string literal, so the HTML needs no C++ escaping; entities such as &gt; are for the HTML
// renderer. It is kept as UTF-8 bytes and becomes a QString only when asked for.
const char* const BuiltInHelp = R"html(<html><head><title>Mirel Help</title></head><body>
<h1>Mirel</h1>
<p>Mirel is a text editor built around a file browser. Pick a folder on the left, a file in
the file list, and the file is shown at once in the text area on the right, ready to edit.</p>

<h2>Browsing</h2>
<ul>
<li>The folder tree (or the drive and folder lists) chooses the folder; the extension list and
the file pattern filter the file list.</li>
<li>A <b>path list</b> is a list of your favourite folders. Create one from
<i>Options &gt; Path List Setup</i> and switch between lists with the list box above the folders.</li>
<li>The File menu creates, opens, renames and deletes files and folders. A deleted file is
kept in the folder "deleted" in the program's folder (in ~/.local/share/mirel for an
installed copy).</li>
</ul>

<h2>Editing and saving</h2>
<ul>
<li>Save with <i>File &gt; Save</i> (Ctrl+S) or the toolbar's Save button.</li>
<li>With <b>Auto Save</b> on, moving to another file or folder saves the edited file without
asking. This is quick, but be careful with the Tools and Format menus.</li>
<li>The Edit menu finds text, finds and highlights every match, and goes to a line.</li>
</ul>

<h2>Searching many files</h2>
<p>Power Search looks for a text in every matching file of a set of folders, lists the
matches, opens a match at its line and saves the results to a text file.</p>

<h2>Tools</h2>
<p>The Format, Tools and Insert menus convert line endings and case, remove whitespace,
lines and special characters, list the printable strings, URLs, e-mail addresses and
function headers of a text, strip HTML tags, turn text into HTML, and insert files, dates,
headings and special characters. Output goes back into the text area or, when chosen, to
the scrap paper.</p>

<h2>Auto contents and scrap paper</h2>
<p><i>View &gt; Contents</i> lists the headings, comments and functions of the text; a click
jumps to the line. The scrap paper window keeps text on named tabs between edits.</p>

<h2>Printing</h2>
<p><i>File &gt; Print</i> or the toolbar's Print button opens the print options: the whole text
or the selection, line numbers, a header and a footer, function headers in bold, comment
lines in italic, page numbers, portrait, landscape or two condensed columns, and the printer.
Choose <b>PDF file</b> to print into a PDF document when no printer is at hand.
<b>Preview</b> shows the pages as the printer would get them; click on it to close it.
A print can be stopped while it runs; a print that fails or is stopped says so.</p>

<h2>Files of the program</h2>
<p>The settings are kept in an INI file named after the program, beside it, together with the
log, the path lists (*.pth), the pattern and extension lists and the scrap paper pages.
An installed copy, whose folder cannot be written, keeps them for each user instead: the
settings and the lists in ~/.config/mirel, the log, the search histories and the scrap paper
in ~/.local/share/mirel.</p>
</body></html>
)html";

}  // namespace

QString HelpPageFile() {
    // ProgramPaths::sharedFile decides which folder the file name is resolved in.
    return ProgramPaths::sharedFile(QStringLiteral("mirel.html"));
}

QString HelpPageHtml() {
    // ReadRegularFile yields an empty optional when the file cannot be read, and only then is the
    // compiled copy used; a file that was read is passed through DecodeText.
    if (const auto bytes = ReadRegularFile(HelpPageFile()))
        return DecodeText(*bytes);
    return BuiltInHelpPageHtml();
}

// fromUtf8 is needed because the literal is a plain char array, not a QString.
QString BuiltInHelpPageHtml() { return QString::fromUtf8(BuiltInHelp); }

QString AboutText() {
    // The two CrLf between the version and the last line leave one empty line in the box.
    return QStringLiteral("Mirel") + CrLf + QStringLiteral("Version ") + ProgramVersion() + CrLf + CrLf +
           QStringLiteral("Vantrel Software");
}

QString ContactText() {
    return QStringLiteral("Mirel is written by Vantrel Software.") + CrLf +
           QStringLiteral("Send an e-mail or visit the web page:");
}

}  // namespace mirel
