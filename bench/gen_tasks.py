#!/usr/bin/env python3
"""Writes N realistic tasks twice, with the same content: as a CSV file in
Tarvo Desk's CSV format (for `tarvo import-csv`) and as a Taskwarrior import
file (for `task import`), so that both programs can be measured on the same
data. Deterministic: the same seed and base date give the same bytes.

Carried in both: id, name, note (Taskwarrior: one annotation per line),
priority (Urgent/Highest/High -> H, Normal -> M, Low/Lowest -> L), due date,
done state, category (Taskwarrior: project), creation, modification and
completion dates. Not carried: recurrence. Our CSV format has no column for
it, so a repeating task could only be repeating in one of the two stores,
which would no longer be the same content.

Also written: <prefix>.pending-ids, the ids of pending tasks in a random
order (the benchmark changes one of them per run).

Usage: gen_tasks.py N OUT_PREFIX [--seed S] [--today YYYY-MM-DD]
"""

import argparse
import datetime as dt
import json
import random
import uuid

PRIORITIES = ["Lowest", "Low", "Normal", "High", "Highest", "Urgent"]
PRIORITY_WEIGHTS = [5, 15, 45, 20, 10, 5]
TW_PRIORITY = {"Lowest": "L", "Low": "L", "Normal": "M", "High": "H", "Highest": "H", "Urgent": "H"}
OPEN_STATUSES = ["Created", "Open", "Waiting", "Put On Hold"]
OPEN_WEIGHTS = [50, 35, 10, 5]

CATEGORIES = ["Work", "Home", "Garden", "Finance", "Health", "Errands", "Reading", "Travel",
              "Car", "Family", "Projects", "Learning"]
VERBS = ["Write", "Review", "Call", "Email", "Plan", "Buy", "Fix", "Clean", "Book", "Prepare",
         "Check", "Update", "Pay", "Order", "Read", "Draft", "Schedule", "Sort", "Renew", "Cancel"]
OBJECTS = ["quarterly report", "budget", "dentist appointment", "team meeting notes", "insurance",
           "garden hose", "tax return", "presentation slides", "car service", "birthday gift",
           "project plan", "invoices", "library books", "flight to Lisbon", "café reservation",
           "bike tyres", "kitchen shelves", "newsletter", "passport", "weekly report",
           "electricity bill", "conference talk", "Müller contract", "lawn mower", "photo album"]
QUALIFIERS = ["", "", "", " for Ann", " with Bob", " before Friday", " (urgent)", " again",
              " for the client", " draft 2"]
NOTE_LINES = ["Ask about the deadline first.", "See the shared folder for the template.",
              "Keep the receipt.", "Needs the numbers from accounting.", "Call back if nobody answers.",
              "Bring the old one along.", "Compare at least three offers.", "Check the warranty."]


def csv_field(value):
    return '"' + value.replace('"', '""') + '"'


def csv_date(moment):
    return moment.strftime("%Y-%m-%d %H:%M:%S") if moment else ""


def tw_date(moment):
    # Local wall-clock times written as UTC: the benchmark runs both programs
    # with TZ=UTC, so the two stores hold the same instants.
    return moment.strftime("%Y%m%dT%H%M%SZ")


def make_task(rng, today):
    created = today - dt.timedelta(days=rng.randint(1, 365), minutes=rng.randint(0, 1439))
    modified = created + dt.timedelta(days=rng.randint(0, 30), minutes=rng.randint(0, 600))
    done = rng.random() < 0.2
    priority = rng.choices(PRIORITIES, PRIORITY_WEIGHTS)[0]
    due = None
    if rng.random() < 0.7:
        due = datetime_at(today + dt.timedelta(days=rng.randint(-60, 90)), rng)
    note = [rng.choice(NOTE_LINES) for _ in range(rng.choice([0, 0, 1, 1, 2, 3]))]
    if done:
        status = "Ok" if rng.random() < 0.9 else "Cancelled"
        complete = 100
        completed = modified
    else:
        status = rng.choices(OPEN_STATUSES, OPEN_WEIGHTS)[0]
        complete = {"Created": 0, "Open": rng.choice([1, 10, 25, 50, 75, 90])}.get(status, rng.choice([0, 30]))
        completed = created
    return {
        "id": uuid.UUID(int=rng.getrandbits(128), version=4),
        "name": rng.choice(VERBS) + " " + rng.choice(OBJECTS) + rng.choice(QUALIFIERS),
        "note": note,
        "priority": priority,
        "due": due,
        "estimated": rng.choice([0, 0, 0.0625, 0.125, 0.5, 1, 2.5]),
        "done": done,
        "status": status,
        "complete": complete,
        "category": rng.choice(CATEGORIES),
        "created": created,
        "modified": modified,
        "completed": completed,
    }


def datetime_at(day, rng):
    return dt.datetime(day.year, day.month, day.day, rng.choice([8, 9, 10, 12, 14, 16, 17]), rng.choice([0, 30]))


CSV_HEADER = ["id", "name", "priority", "due_date", "estimated_time", "actual_time", "done", "category",
              "reminder_datetime", "reminder_file", "complete", "daysLeft", "status", "reminder_msgbox",
              "link_file", "note", "note_rtf", "date_created", "date_opened", "date_modified", "date_completed"]


def csv_record(task):
    note = "".join(line + "\r\n" for line in task["note"])
    values = [
        "{" + str(task["id"]).upper() + "}", task["name"], task["priority"], csv_date(task["due"]),
        repr(float(task["estimated"])), "0", "True" if task["done"] else "False", task["category"], "", "",
        str(task["complete"]), "", task["status"], "True", "", note, "", csv_date(task["created"]),
        csv_date(task["created"]), csv_date(task["modified"]), csv_date(task["completed"]),
    ]
    return ",".join(csv_field(v) for v in values) + "\r"


def tw_record(task):
    record = {
        "uuid": str(task["id"]),
        "description": task["name"],
        "status": "completed" if task["done"] else "pending",
        "entry": tw_date(task["created"]),
        "modified": tw_date(task["modified"]),
        "project": task["category"],
        "priority": TW_PRIORITY[task["priority"]],
    }
    if task["due"]:
        record["due"] = tw_date(task["due"])
    if task["done"]:
        record["end"] = tw_date(task["completed"])
    if task["note"]:
        record["annotations"] = [{"entry": tw_date(task["created"]), "description": line} for line in task["note"]]
    return record


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("count", type=int)
    parser.add_argument("prefix")
    parser.add_argument("--seed", type=int, default=6)
    parser.add_argument("--today", default="2024-05-15", help="the day the due dates are spread around")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    today = dt.datetime.strptime(args.today, "%Y-%m-%d")
    tasks = [make_task(rng, today) for _ in range(args.count)]

    # The program's CSV files are 8-bit text: Windows-1252, every record ended by CR.
    with open(args.prefix + ".csv", "wb") as out:
        out.write((",".join(csv_field(h) for h in CSV_HEADER) + "\r").encode("cp1252"))
        for task in tasks:
            out.write(csv_record(task).encode("cp1252"))
    with open(args.prefix + ".json", "w", encoding="utf-8") as out:
        for task in tasks:
            out.write(json.dumps(tw_record(task), ensure_ascii=False) + "\n")
    pending = ["{" + str(t["id"]).upper() + "}" for t in tasks if not t["done"]]
    rng.shuffle(pending)
    with open(args.prefix + ".pending-ids", "w", encoding="ascii") as out:
        out.write("\n".join(pending) + "\n")


if __name__ == "__main__":
    main()
