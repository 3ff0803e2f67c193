#!/usr/bin/env bash
# Takes the pictures of the main window that show how it looks: light, dark and twice the
# size, with a package of long names, files that are missing, and mail, folder and web
# links, so that anyone can take them again after a change.
#
#   scripts/screenshots.sh [OUT_DIR]
#
# OUT_DIR (default: screenshots) gets light.png, dark.png, light-2x.png and, with a grey
# node selected, grey-selected-light.png and grey-selected-dark.png.
# TAVLO_BIN names the executable as for scripts/screenshot.sh.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-screenshots}
mkdir -p -- "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/tavlo-screenshots.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
package="$work/Sample package with a rather long folder name/for the caption and the path"
mkdir -p -- "$package" "$work/files/Photos"
printf 'report\n' >"$work/files/Quarterly report for the regional planning committee.pdf"

python3 - "$package" "$work/files" <<'PYEOF'
import os, sqlite3, sys

package, files = sys.argv[1], sys.argv[2]
report = files + "/Quarterly report for the regional planning committee.pdf"
# (depth, name, [(kind, path, description), ...]) in the order the program sorts them.
nodes = [
    (0, "Broken link to a node that was deleted long ago",
     [("Hyperlink", "{Hyperlink} Archive\\Gone", "")]),
    (0, "Jump to the report", [("Hyperlink", "{Hyperlink} Documents\\Quarterly report", "")]),
    (0, "Archive", []),
    (0, "Documents", []),
    (1, "Quarterly report", [("Local OR LAN", report, "The version the committee signed.")]),
    (1, "Scan of the signed contract that nobody can find any more",
     [("Local OR LAN", files + "/missing/contract-scan.pdf", "")]),
    (0, "Project site", [("Local OR LAN", "https://www.example.org/projects/planning/2026/", "")]),
    (0, "Quarterly report for the regional planning committee, final version with all the "
        "appendices and the minutes of the meeting",
     [("Local OR LAN", report,
       "Each link below shows another way the program reaches things:\n"
       "a missing file, a folder, a mail address and a web page."),
      ("Local OR LAN", files + "/missing/an older draft that was moved somewhere else.doc", ""),
      ("Local OR LAN", files + "/Photos", ""),
      ("MAIL", "mailto:planning-committee@example.org", ""),
      ("Local OR LAN", "https://www.example.org/a/very/long/address/that/does/not/fit/"
                       "into/the/links/list/at/all/index.html", "")]),
    (0, "Photos", [("Local OR LAN", files + "/Photos", "")]),
    (0, "Write to the committee", [("MAIL", "mailto:planning-committee@example.org", "")]),
]
data = os.path.join(package, "Tavlo")
os.makedirs(data, exist_ok=True)
with open(os.path.join(data, "TData.fam"), "wb") as outline:
    for depth, name, _ in nodes:
        outline.write(b"\t" * depth + name.encode() + b"\r\n")
db = sqlite3.connect(os.path.join(data, "Data.mdb"))
db.execute("CREATE TABLE Data (NodeAbsoluteIndex INTEGER, FileIndex INTEGER, "
           "FileDepositary TEXT, FPlaceName TEXT, FileDescription TEXT)")
db.executemany("INSERT INTO Data VALUES (?,?,?,?,?)",
               [(i, j, kind, path, text)
                for i, (_, _, links) in enumerate(nodes)
                for j, (kind, path, text) in enumerate(links)])
db.commit()
db.close()
with open(os.path.join(data, "operateinfo"), "wb") as info:
    info.write(b"DataFolderPath\r\nY" + os.path.abspath(package).encode() + b"\r\n")
PYEOF

shot() {
    local keys=$1
    shift
    TAVLO_SCREENSHOT_KEYS=$keys "$repo/scripts/screenshot.sh" "$@"
}
# The tree starts on its first node, a node link that leads nowhere; the long report sits
# below the other node link, the categories, the web address and the mail address.
report_keys="Down Down Down Down Down Down"
grey_keys="Down Up"
shot "$report_keys" "$package" "$out/light.png"
shot "$report_keys" --dark "$package" "$out/dark.png"
shot "$report_keys" "$package" "$out/light-2x.png" 2
shot "$grey_keys" "$package" "$out/grey-selected-light.png"
shot "$grey_keys" --dark "$package" "$out/grey-selected-dark.png"
