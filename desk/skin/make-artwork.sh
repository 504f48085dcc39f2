#!/usr/bin/env bash
# Regenerates the shipped navigation icons and banner pictures in dist/Sys/.
# Icons: full-colour icons of the Debian package adwaita-icon-theme (GNOME
# Project, CC-BY-SA 3.0 or LGPL 3), scaled to 32x32 and 16x16. Banners: drawn
# with ImageMagick. Needs imagemagick, adwaita-icon-theme and fonts-noto-cjk
# only when run; the program itself needs none of them.
set -euo pipefail
cd "$(dirname "$0")/../.."
SRC=/usr/share/icons/Adwaita/48x48
OUT=dist/Sys/NavIcons
mkdir -p "$OUT/32" "$OUT/16"

# Order matters: numbers 0-20 are the icons of the installed navigation items.
ICONS=(
  mimetypes/package-x-generic legacy/emblem-package legacy/applications-engineering
  legacy/accessories-calculator legacy/mail-send-receive mimetypes/x-office-calendar
  legacy/input-dialpad mimetypes/x-package-repository mimetypes/application-x-addon
  legacy/applications-accessories mimetypes/x-office-address-book legacy/contact-new
  legacy/system-users places/user-home mimetypes/x-office-spreadsheet
  legacy/document-properties places/folder-documents legacy/system-search
  legacy/appointment-soon legacy/preferences-system mimetypes/x-office-document-template
  legacy/document-new legacy/document-open legacy/document-save legacy/document-print
  legacy/document-print-preview legacy/edit-find legacy/edit-copy legacy/edit-paste
  legacy/edit-delete mimetypes/x-office-document mimetypes/x-office-presentation
  mimetypes/x-office-drawing mimetypes/text-x-generic mimetypes/image-x-generic
  places/folder places/folder-open places/folder-download places/folder-templates
  places/folder-saved-search places/network-server places/network-workgroup devices/computer
  devices/printer devices/printer-network devices/drive-harddisk devices/media-optical
  legacy/help-browser legacy/help-contents legacy/help-about legacy/dialog-information
  legacy/dialog-warning legacy/dialog-password legacy/security-high legacy/security-medium
  legacy/system-software-update legacy/software-update-available legacy/system-run
  legacy/utilities-terminal legacy/accessories-text-editor legacy/accessories-dictionary
  legacy/accessories-character-map legacy/address-book-new legacy/appointment-new
  legacy/task-due legacy/mail-message-new legacy/mail-read legacy/mail-unread
  legacy/emblem-mail legacy/emblem-important legacy/emblem-favorite legacy/starred
  legacy/bookmark-new legacy/go-home legacy/view-refresh legacy/list-add legacy/list-remove
  legacy/preferences-desktop legacy/preferences-system-network legacy/applications-office
  legacy/applications-internet legacy/applications-utilities legacy/applications-system
  legacy/applications-graphics legacy/applications-science legacy/web-browser
  mimetypes/x-office-spreadsheet-template
  places/start-here
)
if [ ${#ICONS[@]} -ne 88 ]; then
    echo "expected 88 icons, have ${#ICONS[@]}" >&2
    exit 1
fi
for i in "${!ICONS[@]}"; do
    n=$(printf '%02d' "$i")
    convert "$SRC/${ICONS[$i]}.png" -resize 32x32 -strip "PNG32:$OUT/32/$n.png"
    convert "$SRC/${ICONS[$i]}.png" -resize 16x16 -strip "PNG32:$OUT/16/$n.png"
done
{
    echo "Navigation icons 00-87 (32x32 and 16x16), scaled from adwaita-icon-theme"
    echo "(Debian package, 48x48 full-colour icons). Source names in order:"
    for i in "${!ICONS[@]}"; do printf '%02d %s\n' "$i" "${ICONS[$i]}"; done
    echo
    echo "Copyright: GNOME Project (https://www.gnome.org): Ulisse Perusin, Riccardo"
    echo "Buzzotta, Josef Vybíral, Hylke Bons, Ricardo González, Lapo Calamandrei,"
    echo "Rodney Dawes, Luca Ferretti, Tuomas Kuosmanen, Andreas Nilsson, Jakub Steiner."
    echo "License: CC-BY-SA-3.0 or LGPL-3, at your choice:"
    echo " https://creativecommons.org/licenses/by-sa/3.0/"
    echo " https://www.gnu.org/licenses/lgpl-3.0.html"
    echo "These scaled copies are under the same terms."
} > "$OUT/LICENSE"

# Banners: a left picture with the title and a tile that repeats to the right.
FONT=$(fc-match -f '%{file}' 'Noto Sans CJK SC:style=Bold')
convert -size 508x58 gradient:'#1d4f91-#3f7cc4' \
    \( -size 508x58 xc:none -fill 'rgba(255,255,255,0.10)' -draw 'circle 470,-40 560,60' \
       -draw 'circle 40,90 120,40' \) -composite \
    -font "$FONT" -pointsize 26 -fill white -annotate +22+39 '进销存管理系统' \
    -font "$FONT" -pointsize 11 -fill '#cfe0f5' -annotate +232+40 '采购 · 销售 · 库存' \
    -quality 92 dist/Sys/VnTop.jpg
convert -size 16x58 gradient:'#3f7cc4-#5b93d3' -quality 92 dist/Sys/VnTopL.jpg
