#!/usr/bin/env bash
# Starts CUPS with the cups-pdf virtual printer "PDF" as the default printer,
# so the printing tests have a real spooler. Does nothing when it is already up.
set -euo pipefail

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    cupsd
    for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.2; done
fi

if ! lpstat -p PDF >/dev/null 2>&1; then
    lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
fi
lpadmin -d PDF
cupsenable PDF
cupsaccept PDF
