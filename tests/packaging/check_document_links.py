#!/usr/bin/env python3
"""Checks the README and the documents of doc/ as a reader follows them:

    check_document_links.py SOURCE_DIR INSTALLED_DOCUMENT...

Every relative link in README.md, NEWS.md and doc/*.md names a file that exists and,
after a '#', a heading of that file (as GitHub makes anchors of headings).
Every doc/*.md is among INSTALLED_DOCUMENTS (the names cmake/install_rules.cmake
installs beside the README), so the README's links hold in the packages too.
Exits 0 when all holds, else 1 with one line per fault.
"""
import pathlib
import re
import sys

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")


def prose(text):
    """The text without code: fenced and indented blocks, inline code."""
    lines = []
    fenced = False
    for line in text.split("\n"):
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced or line.startswith("    ") and not line.lstrip().startswith("- "):
            continue
        lines.append(re.sub(r"`[^`]*`", "", line))
    return "\n".join(lines)


def anchors(path):
    """The anchors GitHub gives the headings of a Markdown file."""
    found = set()
    for line in path.read_text(encoding="utf-8").split("\n"):
        match = re.match(r"#+ (.*)", line)
        if match:
            heading = match.group(1).strip().lower()
            slug = re.sub(r"[^\w\- ]", "", heading).replace(" ", "-")
            found.add(slug)
    return found


def main():
    source = pathlib.Path(sys.argv[1])
    installed = set(sys.argv[2:])
    faults = []
    documents = [source / "README.md", source / "NEWS.md"] + sorted((source / "doc").glob("*.md"))
    for document in documents:
        name = document.relative_to(source)
        for target in LINK.findall(prose(document.read_text(encoding="utf-8"))):
            if re.match(r"[a-z]+:", target):
                continue
            file_part, _, anchor = target.partition("#")
            linked = (document.parent / file_part).resolve() if file_part else document
            if not linked.exists():
                faults.append(f"{name}: link to {target}: no such file")
            elif anchor and linked.suffix == ".md" and anchor not in anchors(linked):
                faults.append(f"{name}: link to {target}: no such heading")
        if document.parent.name == "doc" and document.stem not in installed:
            faults.append(f"{name}: not installed (add it to VESTROPA_DOCUMENTS in cmake/install_rules.cmake)")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
