#!/usr/bin/env bash
# Starts CUPS with a PDF printer "PDF" as the default printer, so the printing
# test prints a real list and reads it back. Run as root (CI runs it from
# test.sh). Does nothing that is already done. Never fails: when CUPS cannot be
# started here it says so, and the printing test skips (outside CI) or fails
# with its own message (in CI).
set -u

note() { echo "start-cups: $*" >&2; }

if [ "$(id -u)" -ne 0 ]; then
  note "not root; CUPS left as it is."
  exit 0
fi
for tool in cupsd lpadmin lpstat; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    note "$tool is not installed; no printer for the tests."
    exit 0
  fi
done

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

running() { lpstat -r 2>/dev/null | grep -q "is running"; }

if ! running; then
  mkdir -p /run/cups /var/spool/cups/tmp /var/log/cups 2>/dev/null || true
  # cupsd runs in the background on its own; it stays until the machine stops.
  if ! cupsd >/dev/null 2>&1; then
    note "cupsd did not start; no printer for the tests."
    exit 0
  fi
  for _ in $(seq 1 50); do
    running && break
    sleep 0.2
  done
  if ! running; then
    note "cupsd started but does not answer; no printer for the tests."
    exit 0
  fi
fi

if [ ! -f "$ppd" ]; then
  note "$ppd is missing (printer-driver-cups-pdf); no printer for the tests."
  exit 0
fi
# Also over a "PDF" queue that the package made itself: without the cairo
# renderer its PDFs hold no readable text.
out=$(lpadmin -p PDF -E -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftocairo 2>&1)
rc=$?
printf '%s\n' "$out" | grep -v -e "drivers are deprecated" -e '^$' >&2 || true
if [ "$rc" -ne 0 ]; then
  note "the PDF printer could not be added."
  exit 0
fi
if ! lpstat -d 2>/dev/null | grep -q ": PDF$"; then
  lpadmin -d PDF || note "PDF could not be made the default printer."
fi
cupsenable PDF >/dev/null 2>&1 || true
cupsaccept PDF >/dev/null 2>&1 || true
note "$(lpstat -d 2>/dev/null)"
exit 0
