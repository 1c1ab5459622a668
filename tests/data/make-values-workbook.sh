#!/usr/bin/env bash
# Makes the workbook fixture of the reader tests with LibreOffice (needed only to remake
# them). Each workbook is written as a flat ODF spreadsheet and converted to the old Excel
# format (Excel 97-2003): values.xls. (LibreOffice no longer writes Excel 95 workbooks; the
# tests build those themselves.)
#
#   Values  one kind of cell per row; column A names the row, column B holds the value
#           (see tests/platform/tst_workbookreader.cpp for what each row reads as)
#   Long    texts long enough to run over several records of the string table, and many
#           mid-sized ones so that the record ends fall at many places inside strings
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

text() { printf '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' "$1"; }
row() { printf '<table:table-row>%s</table:table-row>\n' "$1"; }
named() { row "$(text "$1")$2"; } # a row named in column A, its value in column B

values=""
values+=$(named "text" "$(text 'plain')")
values+=$(named "empty text" '<table:table-cell office:value-type="string"><text:p/></table:table-cell>')
values+=$(named "whole number" '<table:table-cell office:value-type="float" office:value="42"/>')
values+=$(named "negative" '<table:table-cell office:value-type="float" office:value="-17"/>')
values+=$(named "decimal" '<table:table-cell office:value-type="float" office:value="3.5"/>')
values+=$(named "hundredths" '<table:table-cell office:value-type="float" office:value="12.34"/>')
values+=$(named "large whole" '<table:table-cell office:value-type="float" office:value="1234567890123"/>')
values+=$(named "huge" '<table:table-cell office:value-type="float" office:value="1E+20"/>')
values+=$(named "tiny" '<table:table-cell office:value-type="float" office:value="0.00001"/>')
values+=$(named "third" '<table:table-cell office:value-type="float" office:value="0.333333333333333333"/>')
values+=$(named "currency" '<table:table-cell table:style-name="money" office:value-type="currency" office:currency="EUR" office:value="1234.5"/>')
values+=$(named "percent" '<table:table-cell table:style-name="pct" office:value-type="percentage" office:value="0.25"/>')
values+=$(named "date" '<table:table-cell table:style-name="date" office:value-type="date" office:date-value="2024-02-29"/>')
values+=$(named "time" '<table:table-cell table:style-name="time" office:value-type="time" office:time-value="PT13H45M30S"/>')
values+=$(named "date and time" '<table:table-cell table:style-name="stamp" office:value-type="date" office:date-value="2024-02-29T13:45:30"/>')
values+=$(named "true" '<table:table-cell office:value-type="boolean" office:boolean-value="true"/>')
values+=$(named "false" '<table:table-cell office:value-type="boolean" office:boolean-value="false"/>')
# Formulas without a stored result, so that LibreOffice works the results out.
values+=$(named "formula number" '<table:table-cell table:formula="of:=6*7"/>')
values+=$(named "formula text" '<table:table-cell table:formula="of:=&quot;ab&quot;&amp;&quot;cd&quot;"/>')
values+=$(named "formula empty text" '<table:table-cell table:formula="of:=&quot;&quot;"/>')
values+=$(named "formula true" '<table:table-cell table:formula="of:=1&gt;0"/>')
values+=$(named "formula date" '<table:table-cell table:style-name="date" table:formula="of:=DATE(2000;1;31)"/>')
values+=$(named "formula error" '<table:table-cell table:formula="of:=1/0"/>')
values+=$(named "accents" "$(text 'Étiquette Ärger ß')")
values+=$(named "Greek" "$(text 'Ωmega')")
values+=$(named "Japanese" "$(text '日本語')")
values+=$(named "emoji" "$(text '😀 smile')")
values+=$(named "blanks" "$(text '  kept  ')")
values+=$(row "$(text 'numbers in a row')"'<table:table-cell office:value-type="float" office:value="1"/><table:table-cell office:value-type="float" office:value="2.5"/><table:table-cell office:value-type="float" office:value="300"/>')
values+=$(row "$(text 'blank between')<table:table-cell/><table:table-cell/>$(text 'D')")

long=""
long+=$(row "$(text "$(printf 'a%.0s' $(seq 1 20000))")")
long+=$(row "$(text "$(printf 'Ω%.0s' $(seq 1 9000))")")
long+=$(row "$(text "$(printf 'x%.0s' $(seq 1 5000))$(printf 'λ%.0s' $(seq 1 5000))")")
for r in $(seq 1 200); do
  long+=$(row "$(text "$r $(printf 'm%.0s' $(seq 1 $((100 + r * 7))))")$(text "é$r $(printf 'ж%.0s' $(seq 1 $((r % 50 + 1))))")")
done

cat > "$work/values.fods" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:currency-style style:name="eur"><number:currency-symbol>€</number:currency-symbol><number:text> </number:text><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:currency-style>
 <number:percentage-style style:name="p1"><number:number number:decimal-places="0" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
 <number:date-style style:name="d1"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
 <number:time-style style:name="t1"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
 <number:date-style style:name="dt1"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/><number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:date-style>
 <style:style style:name="money" style:family="table-cell" style:data-style-name="eur"/>
 <style:style style:name="pct" style:family="table-cell" style:data-style-name="p1"/>
 <style:style style:name="date" style:family="table-cell" style:data-style-name="d1"/>
 <style:style style:name="time" style:family="table-cell" style:data-style-name="t1"/>
 <style:style style:name="stamp" style:family="table-cell" style:data-style-name="dt1"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Values">$values</table:table>
<table:table table:name="Long">$long</table:table>
</office:spreadsheet></office:body></office:document>
XML

profile="-env:UserInstallation=file://$work/profile"
soffice "$profile" --headless --convert-to xls:"MS Excel 97" --outdir "$work" "$work/values.fods" >/dev/null
cp "$work/values.xls" values.xls
echo "made values.xls"
