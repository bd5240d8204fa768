#!/usr/bin/env bash
# Builds both libraries and prints the sample letters and reports through the Java
# host into files under out/ (or the folder given as the first argument); then starts
# the reports service, prints one report through it and stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=$(realpath -m "${1:-out}")
scripts/install-deps.sh
export JAVA_HOME=${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}
BUILD=build/main
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target QVLetters QVReports java_hosts \
  qvreports-service qvletters-service qvservice-client
LIB=$ROOT/$BUILD/lib
CLASSES=$ROOT/$BUILD/tests/java-classes
rm -rf "$OUT/letters" "$OUT/reports" "$OUT/reports-tiff" "$OUT/service"
mkdir -p "$OUT/letters" "$OUT/reports"

echo "== letters"
# Real letters: an approval, a conditional approval and a legal-size notice of action
# taken (tests/data/letters/sample_letters.qvd; the all-commands template is a test fixture).
(cd "$OUT/letters" &&
  java -Djava.library.path="$LIB" -cp "$CLASSES" com.ovrin.quorvane.services.QVLettersNative \
    "Sample letters" "SampleLetters.PDF" "$ROOT/tests/data/letters/sample_letters.qvd" "$ROOT/tests/data/letters")

echo "== reports"
# The report type a sample data file is printed as (file names carry a variant after "_").
types_of() {
  case $1 in
    PrintLAR2) echo PrintLAR ;;
    PrintBSV_* | PrintBDS_*) echo PrintBDS ;;
    PrintUWR_*) echo PrintUnderwritersWorksheet ;;
    PrintLoanMinutes)
      echo PrintLoanMinutesApproved PrintLoanMinutesDenied PrintLoanMinutesInProcessCondApproved \
        PrintLoanMinutesInProcessWithdrawn ;;
    *) echo "${1%%_*}" ;;
  esac
}
# The report samples, one "type name data-file" line each. A test checks that they
# cover exactly the report types of the library's registry.
report_samples() {
  local data sample type name
  for data in "$1"/tests/data/reports/Print*.txt "$1"/tests/data/reports/Print{ValuePoint,ILS,CNS}.xml; do
    sample=$(basename "${data%.*}")
    [[ $sample == *wrong_tag* ]] && continue
    [[ $sample == PrintBSK_* ]] && continue # always a TIFF: printed below
    for type in $(types_of "$sample"); do
      name=$sample; [[ $type == PrintLoanMinutes* ]] && name=$type
      echo "$type $name $data"
    done
  done
}
shopt -s nullglob
while read -r type name data; do
  (cd "$OUT/reports" &&
    java -Djava.library.path="$LIB" -cp "$CLASSES" com.ovrin.quorvane.services.QVReportsNative \
      "$type" "$name sample" "$name.PDF" "$data" </dev/null) || echo "$name: not printed"
done < <(report_samples "$ROOT")
echo "== a report, and the version-5 boarding summary sheet with its index, as Group 4 TIFFs"
mkdir -p "$OUT/reports-tiff/dll"
printf '[QVReports]\nOutputTIFs=1\nOutputPDFs=0\n' > "$OUT/reports-tiff/dll/QVReports.INI"
(cd "$OUT/reports-tiff" &&
  java -Djava.library.path="$LIB" -cp "$CLASSES" com.ovrin.quorvane.services.QVReportsNative \
    PrintLoansInProcess "Loans in process" "LoansInProcess.TIF" "$ROOT/tests/data/reports/PrintLoansInProcess.txt" &&
  java -Djava.library.path="$LIB" -cp "$CLASSES" com.ovrin.quorvane.services.QVReportsNative \
    PrintBDS "Boarding summary" "BoardingSummary.TIF" "$ROOT/tests/data/reports/PrintBSK_full.txt")

echo "== a report through the reports service"
BIN=$ROOT/$BUILD/bin
mkdir -p "$OUT/service"
(cd "$OUT/service" && exec "$BIN/qvreports-service" --port 0 --output . --settings ./QVReports.XEC) \
  > "$OUT/service/service.out" &
SERVICE=$!
PORT=
for _ in $(seq 100); do
  PORT=$(sed -n 's/^qvreports-service listening on .*:\([0-9][0-9]*\)$/\1/p' "$OUT/service/service.out")
  [ -n "$PORT" ] && break
  sleep 0.1
done
if [ -z "$PORT" ]; then
  kill "$SERVICE" 2>/dev/null || true
  echo "the reports service did not start" >&2
  exit 1
fi
"$BIN/qvservice-client" --port "$PORT" PrintNewApps "New applications" NewApps.PDF "" \
  "@$ROOT/tests/data/reports/PrintNewApps.txt" || echo "PrintNewApps through the service: not printed"
"$BIN/qvservice-client" --port "$PORT" Shutdown >/dev/null
wait "$SERVICE"
cat "$OUT/service/service.out"
echo "Output in $OUT"
