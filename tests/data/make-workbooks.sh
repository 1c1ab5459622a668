#!/usr/bin/env bash
# Makes the workbook fixtures of the file tests with LibreOffice (needed only to remake
# them: apt-get install libreoffice-calc-nogui). Each workbook is written as a flat ODF
# spreadsheet and converted to the old Excel format.
#
# workbook.xls, four sheets:
#   Labels   rows 1-35 in columns A-C, row 20 empty; numbers (C3 shown as currency, read
#            as the plain number), non-ASCII texts, A1 "Version 8"
#   Gaps     column A filled in rows 1-5 and 8-12
#   ColumnD  only column D filled, rows 1-12
#   Row9     only A9 filled
# one-sheet.xls: one sheet "Only", rows 1-3.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cell() { # text cell
  printf '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' "$1"
}
number() {
  printf '<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p></table:table-cell>' "$1" "$1"
}
currency() {
  printf '<table:table-cell table:style-name="money" office:value-type="currency" office:currency="EUR" office:value="%s"><text:p>€ %s</text:p></table:table-cell>' "$1" "$1"
}
empty() { printf '<table:table-cell/>'; }
row() { printf '<table:table-row>%s</table:table-row>\n' "$1"; }

document() { # name, tables
  cat > "$work/$1.fods" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:currency-style style:name="eur"><number:currency-symbol>€</number:currency-symbol><number:text> </number:text><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:currency-style>
 <style:style style:name="money" style:family="table-cell" style:data-style-name="eur"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
$2
</office:spreadsheet></office:body></office:document>
XML
}

labels=""
for r in $(seq 1 35); do
  case $r in
    1) labels+=$(row "$(cell 'Version 8')$(cell 'Kop')$(number 1)") ;;
    2) labels+=$(row "$(cell 'Étiquette 2')$(cell 'Ωmega')$(cell '日本')") ;;
    3) labels+=$(row "$(cell 'Price')$(number 3.5)$(currency 1234.5)") ;;
    4) labels+=$(row "$(cell '  blanks kept  ')$(cell 'a,b')$(cell 'say &quot;hi&quot;')") ;;
    20) labels+=$(row "$(empty)") ;;
    *) labels+=$(row "$(cell "Label $r")$(cell "B$r")$(number "$r")") ;;
  esac
done
gaps=""
for r in $(seq 1 12); do
  if [ "$r" -eq 6 ] || [ "$r" -eq 7 ]; then gaps+=$(row "$(empty)"); else gaps+=$(row "$(cell "g$r")"); fi
done
columnD=""
for r in $(seq 1 12); do columnD+=$(row "$(empty)$(empty)$(empty)$(cell "d$r")"); done
row9=""
for r in $(seq 1 8); do row9+=$(row "$(empty)"); done
row9+=$(row "$(cell 'alone')")

document workbook "<table:table table:name=\"Labels\">$labels</table:table>
<table:table table:name=\"Gaps\">$gaps</table:table>
<table:table table:name=\"ColumnD\">$columnD</table:table>
<table:table table:name=\"Row9\">$row9</table:table>"
document one-sheet "<table:table table:name=\"Only\">$(row "$(cell 'first')$(cell 'x')")$(row "$(cell 'second')")$(row "$(cell 'third')$(empty)$(cell 'z')")</table:table>"

for name in workbook one-sheet; do
  soffice --headless --convert-to xls:"MS Excel 97" --outdir "$work" "$work/$name.fods" >/dev/null
  cp "$work/$name.xls" "$name.xls"
done
echo "made workbook.xls and one-sheet.xls"
