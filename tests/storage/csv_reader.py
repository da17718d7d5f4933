#!/usr/bin/env python3
"""Reads the event log with the csv module: prints "rows <n>", then each row's
fields joined by '|'."""
import csv
import sys

with open(sys.argv[1], newline="") as f:
    rows = list(csv.reader(f))
print("rows %d" % len(rows))
for row in rows:
    print("|".join(row))
