#!/usr/bin/env python3
"""Writes a district's results file for the report's benchmark, from real --results lines.

Usage: bench/report-data.py SEED.jsonl COUNT OUT.jsonl

Every record is one of the seed lines (the exercises that headless runs of the sample passages
wrote) with its pupil, school machine, time and time spent changed: fifty exercises a pupil,
a thousand pupils a school, the times of one school year not quite in order (machines append
to their own files and the district joins them), a few names alike but for their capitals,
some Hebrew, and one record in fifty written before gap outcomes were kept.
"""

import datetime
import json
import random
import sys


def main():
    seed_path, count, out_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(seed_path, encoding="utf-8") as f:
        seeds = [json.loads(line) for line in f if line.strip()]
    rng = random.Random(22)
    pupils = max(10, count // 50)
    start = datetime.datetime(2026, 9, 1, 8, 0, 0, tzinfo=datetime.timezone(datetime.timedelta(hours=2)))
    with open(out_path, "w", encoding="utf-8") as out:
        for i in range(count):
            r = dict(rng.choice(seeds))
            p = rng.randrange(pupils)
            name = "pupil-%06d" % p
            if p % 7 == 0:
                name = "Pupil-%06d" % p
            if p % 11 == 0:
                name = "תלמיד %d" % p
            r["pupil"] = name
            r["machine"] = "school-%03d" % (p // 1000)
            # Minutes of the year, in order a few hundred records at a time.
            minute = (i // 1) * 525600 // max(count, 1) + rng.randrange(-30, 30)
            when = start + datetime.timedelta(minutes=max(minute, 0))
            r["time"] = when.isoformat(timespec="seconds")
            r["timeSpentMs"] = rng.randrange(20000, 900000)
            if i % 50 == 49:
                r.pop("gapOutcomes", None)
            out.write(json.dumps(r, ensure_ascii=False, separators=(",", ":")) + "\n")


if __name__ == "__main__":
    main()
