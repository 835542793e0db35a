#!/usr/bin/env python3
"""Turns the Markdown of a manual page (docs/tarvo.1.md) into roff for man(1).

Only what the page uses: a first line "% NAME(SECTION) | TITLE", "# SECTION"
and "## Subsection" headings, paragraphs, "- " lists, a term line followed by
lines beginning with ": " (a tagged paragraph), fenced code blocks, and inline
**bold**, *italic* and `code` (shown bold).

Usage: md2man.py IN.md OUT.1 DATE
"""
import re
import sys


def escape(text):
    text = text.replace("\\", "\\e")
    # A dash that man must not break or turn into a hyphen: options, "-".
    text = text.replace("-", "\\-")
    return text


def inline(text):
    parts = re.split(r"(`[^`]*`|\*\*[^*]+\*\*|\*[^*]+\*)", text)
    out = []
    for part in parts:
        if part.startswith("`") and part.endswith("`") and len(part) >= 2:
            out.append("\\fB" + escape(part[1:-1]) + "\\fR")
        elif part.startswith("**") and part.endswith("**") and len(part) >= 4:
            out.append("\\fB" + escape(part[2:-2]) + "\\fR")
        elif part.startswith("*") and part.endswith("*") and len(part) >= 2:
            out.append("\\fI" + escape(part[1:-1]) + "\\fR")
        else:
            out.append(escape(part))
    return "".join(out)


def line_out(text):
    # A roff request starts with a dot or a quote: keep such text as text.
    if text.startswith(".") or text.startswith("'"):
        return "\\&" + text
    return text


def convert(lines, date):
    out = []
    header = lines[0].strip()
    match = re.match(r"^%\s*([\w-]+)\((\d)\)\s*\|\s*(.*)$", header)
    if not match:
        raise SystemExit("the first line must be '% NAME(SECTION) | TITLE'")
    name, section, title = match.groups()
    out.append('.TH "%s" "%s" "%s" "" "%s"' % (name.upper(), section, date, title))
    in_code = False
    paragraph_open = False
    for raw in lines[1:]:
        text = raw.rstrip("\n")
        if text.startswith("```"):
            if in_code:
                out.append(".fi")
                out.append(".RE")
            else:
                out.append(".PP")
                out.append(".RS 4")
                out.append(".nf")
            in_code = not in_code
            paragraph_open = False
            continue
        if in_code:
            out.append(line_out(escape(text)))
            continue
        if not text.strip():
            paragraph_open = False
            continue
        if text.startswith("<!--"):
            continue
        if text.startswith("\x00TERM "):
            out.append(".TP")
            out.append(line_out(inline(text[len("\x00TERM "):].strip())))
            paragraph_open = True
        elif text.startswith("## "):
            out.append(".SS " + inline(text[3:].strip()))
            paragraph_open = False
        elif text.startswith("# "):
            out.append(".SH " + inline(text[2:].strip().upper()))
            paragraph_open = False
        elif text.startswith("- "):
            out.append(".IP \\(bu 2")
            out.append(line_out(inline(text[2:].strip())))
            paragraph_open = True
        elif text.startswith(": "):
            # The body of the tagged paragraph whose term came just before.
            out.append(line_out(inline(text[2:].strip())))
            paragraph_open = True
        elif text.startswith("  ") and paragraph_open:
            out.append(line_out(inline(text.strip())))
        else:
            if not paragraph_open:
                out.append(".PP")
                paragraph_open = True
            out.append(line_out(inline(text.strip())))
    return "\n".join(out) + "\n"


def mark_terms(lines):
    """Puts a marker before each term line (a line followed by a ': ' line)."""
    marked = []
    for i, line in enumerate(lines):
        following = lines[i + 1] if i + 1 < len(lines) else ""
        if following.startswith(": ") and line.strip() and not line.startswith(": "):
            marked.append("\x00TERM " + line)
        else:
            marked.append(line)
    return marked


def main():
    source, target, date = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(source, encoding="utf-8") as f:
        lines = mark_terms(f.read().split("\n"))
    roff = convert(lines, date)
    with open(target, "w", encoding="utf-8") as f:
        f.write(roff)


if __name__ == "__main__":
    main()
