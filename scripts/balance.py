#!/usr/bin/python3
"""Balance report: many seeded headless runs per economy policy, summed up level by level.

Each run is its own process of the game (`--headless --levels L --seed S --economy P`) with a
fresh data folder, spread over at most --jobs processes at once. Every run writes its JSON report
under OUT/runs/; the summary goes to OUT/summary.json, a table to stdout and a picture of the
first-attempt win rate and the median level length per level, one line per policy, to
OUT/balance.png.

    scripts/balance.py --balance 50 --levels 10
    scripts/balance.py --plot-only --out balance      # redraw from an existing summary
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_BINARY = ROOT / "build" / "default" / "app" / "client" / "zombie-defense"
POLICIES = ("none", "play")


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--balance", type=int, default=50, metavar="N", help="seeded runs per policy (default 50)")
    p.add_argument("--levels", type=int, default=10, metavar="L", help="levels each run must win (default 10)")
    p.add_argument("--policies", default=",".join(POLICIES), help="economy policies, comma-separated (default none,play)")
    p.add_argument("--ad-policy", default="watch", choices=("watch", "skip"), help="rewarded videos pay (watch) or not")
    p.add_argument("--first-seed", type=int, default=1, help="seeds are first-seed .. first-seed+N-1")
    p.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1), help="processes at once (default: cores, at most 4)")
    p.add_argument("--frames-per-level", type=int, default=0,
                   help="frame limit per level of the goal (default: the game's own, 20 game minutes)")
    p.add_argument("--binary", type=Path, default=DEFAULT_BINARY, help="the game binary")
    p.add_argument("--assets", type=Path, help="content folder to play (default: the build's), e.g. a tuned copy")
    p.add_argument("--out", type=Path, default=Path("balance"), help="output folder (default ./balance)")
    p.add_argument("--plot-only", action="store_true", help="only redraw the picture from OUT/summary.json")
    args = p.parse_args(argv)
    args.policies = [x for x in args.policies.split(",") if x]
    for policy in args.policies:
        if policy not in POLICIES:
            p.error(f"--policies: unknown policy '{policy}' (known: {', '.join(POLICIES)})")
    if args.balance < 1 or args.levels < 1 or args.jobs < 1:
        p.error("--balance, --levels and --jobs need a whole number ≥ 1")
    return args


def run_one(args, policy, seed):
    """One game process; returns (policy, seed, report or None, error text)."""
    name = f"{policy}-{seed}"
    data = args.out / "data" / name
    report = args.out / "runs" / f"{name}.json"
    shutil.rmtree(data, ignore_errors=True)
    data.mkdir(parents=True)
    cmd = [str(args.binary), "--headless", "--levels", str(args.levels), "--seed", str(seed),
           "--economy", policy, "--ad-policy", args.ad_policy, "--data-dir", str(data), "--report", str(report)]
    if args.assets:
        cmd += ["--assets", str(args.assets)]
    if args.frames_per_level > 0:
        cmd += ["--frames", str(args.frames_per_level * args.levels)]
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    shutil.rmtree(data, ignore_errors=True)
    # 1: the level goal was not reached in the frames, which the report shows level by level.
    if proc.returncode not in (0, 1) or not report.is_file():
        tail = (proc.stderr or proc.stdout).strip().splitlines()[-3:]
        return policy, seed, None, f"exit {proc.returncode}: {' / '.join(tail)}"
    try:
        return policy, seed, json.loads(report.read_text()), ""
    except (OSError, ValueError) as e:
        return policy, seed, None, f"report unreadable: {e}"


def quantile(values, q):
    if not values:
        return None
    values = sorted(values)
    pos = (len(values) - 1) * q
    lo = int(pos)
    hi = min(lo + 1, len(values) - 1)
    return round(values[lo] + (values[hi] - values[lo]) * (pos - lo), 3)


def mean(values):
    return round(statistics.fmean(values), 3) if values else None


def summarise(reports, levels):
    """Per level: what the runs that reached it did there (its first entry in each run)."""
    out = []
    for level in range(1, levels + 1):
        entries = []
        for report in reports:
            entry = next((e for e in report.get("levels", []) if e.get("level") == level), None)
            if entry is not None:
                entries.append(entry)
        won = [e for e in entries if e["result"] == "won"]
        finished = [e for e in entries if e["result"] != "unfinished" or e["attempts"] > 1]
        lengths = [s for e in entries for s in e.get("attemptSeconds", [])]
        row = {
            "level": level,
            "runsReached": len(entries),
            "runsWon": len(won),
            "firstAttemptWinRate": round(sum(1 for e in won if e["attempts"] == 1) / len(finished), 3)
            if finished else None,
            "winRate": round(len(won) / len(entries), 3) if entries else None,
            "attemptsToWin": {"mean": mean([e["attempts"] for e in won]),
                              "median": quantile([e["attempts"] for e in won], 0.5),
                              "max": max((e["attempts"] for e in won), default=None)},
            "levelSeconds": {"median": quantile(lengths, 0.5), "p10": quantile(lengths, 0.1),
                             "p25": quantile(lengths, 0.25), "p75": quantile(lengths, 0.75),
                             "p90": quantile(lengths, 0.9), "attempts": len(lengths)},
            "zombiesKilled": mean([e["zombiesKilled"] for e in entries]),
        }
        for currency in ("gold", "gems", "blueprints"):
            row[currency] = {kind: mean([e.get(currency, {}).get(kind, 0) for e in entries])
                             for kind in ("earned", "spent")}
        row["attackAtStart"] = {"mean": mean([e.get("attackAtStart", 0) for e in entries]),
                                "median": quantile([e.get("attackAtStart", 0) for e in entries], 0.5)}
        row["healthAtStart"] = {"mean": mean([e.get("healthAtStart", 0) for e in entries]),
                                "median": quantile([e.get("healthAtStart", 0) for e in entries], 0.5)}
        out.append(row)
    return out


def table(summary):
    lines = ["| policy | level | reached | 1st-try win | won | attempts to win (mean) | median s (p25–p75) "
             "| kills | gold in/out | gems in/out | blueprints in/out | atk/hp at start |",
             "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    def fmt(v):
        if v is None:
            return "–"
        return f"{v:.0f}" if abs(v) >= 100 or float(v).is_integer() else f"{v:.1f}"

    for policy, rows in summary["policies"].items():
        for r in rows:
            s = r["levelSeconds"]
            rate = "–" if r["firstAttemptWinRate"] is None else f"{100 * r['firstAttemptWinRate']:.0f} %"
            lines.append(
                f"| {policy} | {r['level']} | {r['runsReached']} | {rate} | {r['runsWon']} "
                f"| {fmt(r['attemptsToWin']['mean'])} | {fmt(s['median'])} ({fmt(s['p25'])}–{fmt(s['p75'])}) "
                f"| {fmt(r['zombiesKilled'])} | {fmt(r['gold']['earned'])}/{fmt(r['gold']['spent'])} "
                f"| {fmt(r['gems']['earned'])}/{fmt(r['gems']['spent'])} "
                f"| {fmt(r['blueprints']['earned'])}/{fmt(r['blueprints']['spent'])} "
                f"| {fmt(r['attackAtStart']['mean'])}/{fmt(r['healthAtStart']['mean'])} |")
    return "\n".join(lines)


def plot(summary, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, (rate_ax, time_ax) = plt.subplots(2, 1, figsize=(8, 8), sharex=True)
    for policy, rows in summary["policies"].items():
        levels = [r["level"] for r in rows]
        rates = [None if r["firstAttemptWinRate"] is None else 100 * r["firstAttemptWinRate"] for r in rows]
        medians = [r["levelSeconds"]["median"] for r in rows]
        label = f"economy {policy}"
        rate_ax.plot(levels, [float("nan") if v is None else v for v in rates], marker="o", label=label)
        time_ax.plot(levels, [float("nan") if v is None else v for v in medians], marker="o", label=label)
    rate_ax.set_ylabel("first-attempt win rate (%)")
    rate_ax.set_ylim(-5, 105)
    time_ax.set_ylabel("median level length (game s)")
    time_ax.axhspan(60, 180, color="0.9", zorder=0, label="target 60–180 s")
    time_ax.set_xlabel("level")
    for ax in (rate_ax, time_ax):
        ax.grid(True, alpha=0.3)
        ax.legend()
    runs = summary["runsPerPolicy"]
    fig.suptitle(f"Balance: {runs} seeds per policy, ads {summary['adPolicy']}")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def main(argv):
    args = parse_args(argv)
    summary_path = args.out / "summary.json"
    if args.plot_only:
        summary = json.loads(summary_path.read_text())
        plot(summary, args.out / "balance.png")
        print(table(summary))
        return 0
    if not args.binary.is_file():
        print(f"balance: no game binary at {args.binary} (build it, or pass --binary)", file=sys.stderr)
        return 2
    (args.out / "runs").mkdir(parents=True, exist_ok=True)
    jobs = [(policy, seed) for seed in range(args.first_seed, args.first_seed + args.balance)
            for policy in args.policies]
    start = time.monotonic()
    reports = {policy: [] for policy in args.policies}
    failures = []
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for done, (policy, seed, report, error) in enumerate(
                pool.map(lambda job: run_one(args, *job), jobs), start=1):
            if report is None:
                failures.append({"policy": policy, "seed": seed, "error": error})
                print(f"balance: run {policy} seed {seed} failed: {error}", file=sys.stderr)
            else:
                reports[policy].append(report)
            print(f"\rbalance: {done}/{len(jobs)} runs, {time.monotonic() - start:.0f} s", end="", file=sys.stderr)
    print(file=sys.stderr)
    wall = time.monotonic() - start
    attempts = sum(e["attempts"] for rs in reports.values() for r in rs for e in r["levels"])
    summary = {
        "runsPerPolicy": args.balance,
        "levels": args.levels,
        "adPolicy": args.ad_policy,
        "processes": args.jobs,
        "wallSeconds": round(wall, 1),
        "levelAttempts": attempts,
        "failedRuns": failures,
        "policies": {policy: summarise(reports[policy], args.levels) for policy in args.policies},
    }
    summary_path.write_text(json.dumps(summary, indent=2) + "\n")
    plot(summary, args.out / "balance.png")
    print(table(summary))
    print(f"\n{len(jobs)} runs, {attempts} level attempts in {wall:.0f} s on {args.jobs} processes; "
          f"{summary_path}, {args.out / 'balance.png'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
