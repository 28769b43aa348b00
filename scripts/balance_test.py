#!/usr/bin/python3
"""Checks of the balance summary's arithmetic: python3 scripts/balance_test.py"""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import balance  # noqa: E402


def entry(level, result, attempts, seconds, **extra):
    e = {"level": level, "result": result, "attempts": attempts, "attemptSeconds": seconds,
         "zombiesKilled": 10, "gold": {"earned": 100, "spent": 40}, "attackAtStart": 10, "healthAtStart": 200}
    e.update(extra)
    return e


class SummaryTest(unittest.TestCase):
    def test_first_attempt_rate_counts_only_runs_whose_first_attempt_ended(self):
        reports = [
            {"levels": [entry(1, "won", 1, [60.0])]},
            {"levels": [entry(1, "won", 3, [20.0, 30.0, 70.0])]},
            # Stopped during its first attempt: no verdict on the first attempt.
            {"levels": [entry(1, "unfinished", 1, [15.0])]},
            # Lost once, then the run stopped: a first attempt lost.
            {"levels": [entry(1, "lost", 1, [40.0])]},
        ]
        row = balance.summarise(reports, 1)[0]
        self.assertEqual(row["runsReached"], 4)
        self.assertEqual(row["runsWon"], 2)
        self.assertAlmostEqual(row["firstAttemptWinRate"], 1 / 3, places=3)
        self.assertEqual(row["attemptsToWin"], {"mean": 2.0, "median": 2.0, "max": 3})
        # Every attempt's length: 15 20 30 40 60 70.
        self.assertEqual(row["levelSeconds"]["median"], 35.0)
        self.assertEqual(row["levelSeconds"]["attempts"], 6)
        self.assertEqual(row["gold"], {"earned": 100.0, "spent": 40.0})
        self.assertEqual(row["gems"], {"earned": 0.0, "spent": 0.0}, "a field a report lacks counts as none")

    def test_a_level_seen_again_after_the_record_starts_over_counts_once(self):
        reports = [{"levels": [entry(1, "won", 1, [50.0]), entry(2, "won", 1, [80.0]),
                               entry(1, "lost", 2, [5.0, 6.0])]}]
        rows = balance.summarise(reports, 3)
        self.assertEqual(rows[0]["firstAttemptWinRate"], 1.0)
        self.assertEqual(rows[0]["levelSeconds"]["attempts"], 1)
        self.assertEqual(rows[2]["runsReached"], 0)
        self.assertIsNone(rows[2]["firstAttemptWinRate"])
        self.assertIsNone(rows[2]["levelSeconds"]["median"])

    def test_quantiles_interpolate_between_neighbours(self):
        self.assertEqual(balance.quantile([10, 20, 30, 40], 0.25), 17.5)
        self.assertEqual(balance.quantile([7], 0.9), 7)
        self.assertIsNone(balance.quantile([], 0.5))


if __name__ == "__main__":
    unittest.main()
