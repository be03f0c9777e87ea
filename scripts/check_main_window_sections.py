#!/usr/bin/env python3
"""Keeps mainwindow/Brevanta.h readable as a map of its feature files.

The class body is one section per source file ("// ---- BrevantaX.cpp ----").
A member function in a section is defined in that file (or in the header); a
data member is used there. Nested types and constants may sit in the first
section that needs them. Every feature file is in the index above the class.
Exits 1, naming each declaration out of place.
"""
import os
import re
import sys

repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
header = os.path.join(repo, "mainwindow", "Brevanta.h")
lines = open(header, encoding="utf-8").read().split("\n")
folder = os.path.join(repo, "mainwindow")
sources = {
    name: open(os.path.join(folder, name), encoding="utf-8").read()
    for name in os.listdir(folder)
    if re.fullmatch(r"Brevanta\w*\.cpp", name)
}

start = next(i for i, line in enumerate(lines) if line.startswith("class Brevanta : public CFramelessWindow"))
end = next(i for i in range(start, len(lines)) if lines[i] == "};")
index = "\n".join(lines[:start])
body = lines[start + 1:end]

faults = []
members = []
section = None
access = "private"
seen_sections = []
i = 0


def code_of(text):
    text = re.sub(r"//.*", "", text)
    return re.sub(r'"(\\.|[^"\\])*"', '""', text)


while i < len(body):
    line = body[i]
    stripped = line.strip()
    i += 1
    if not stripped or stripped in ("{", "Q_OBJECT") or stripped.startswith("//"):
        title = re.fullmatch(r"\s*// ---- (\S+) ----", line)
        if title:
            section = title.group(1)
            seen_sections.append(section)
            if section not in sources:
                faults.append("section %s names no file of mainwindow/" % section)
        continue
    if re.fullmatch(r"(public|protected|private)( slots)?:|signals:", stripped):
        access = stripped[:-1]
        continue
    # One declaration, to the end of its braces and parentheses.
    declaration = [line]
    depth = code_of(line).count("{") + code_of(line).count("(") - code_of(line).count("}") - code_of(line).count(")")
    while depth > 0 or not code_of(declaration[-1]).rstrip().endswith((";", "}")):
        line = body[i]
        i += 1
        declaration.append(line)
        depth += code_of(line).count("{") + code_of(line).count("(") - code_of(line).count("}") - code_of(line).count(")")
    joined = " ".join(code_of(part).strip() for part in declaration)
    where = "Brevanta.h line %d" % (start + 2 + i - len(declaration))
    if section is None:
        faults.append("%s: declared before any section" % where)
        continue
    if re.match(r"(static\s+)?(constexpr|struct|enum|class|using|typedef)\b", joined):
        continue
    if joined.startswith("std::function<"):
        name = re.search(r">\s*(\w+)\s*[;={]", joined).group(1)
        function = False
    else:
        head = re.split(r"[={]", joined, 1)[0]
        call = re.search(r"(~?\w+)\s*\(", head)
        function = bool(call)
        if function:
            name = call.group(1)
        else:
            name = re.search(r"(\w+)\s*((\[[^\]]*\])*)\s*(=|\{|;)", joined).group(1)
    text = sources.get(section, "")
    if function:
        inline = "{" in joined and not re.search(r"=\s*\{", joined)
        if access == "signals" or inline or re.search(r"=\s*0\s*;", joined):
            continue
        if not re.search(r"\bBrevanta::%s\s*\(" % re.escape(name), text):
            faults.append("%s: %s is not defined in %s" % (where, name, section))
    else:
        members.append((name, joined, section, where))

# Data members: used in their section's file under one of their names (a
# second name is declared as "Type& other = name;"). A kept dialog that no
# feature makes yet sits where the kept set is counted; a member that others
# are initialised from may sit first, before them.
second_names = {}
for name, joined, _, _ in members:
    alias = re.search(r"&\s*\w+\s*=\s*(\w+)[\w.]*\s*;", joined)
    if alias:
        second_names.setdefault(alias.group(1), []).append(name)
        second_names.setdefault(name, []).append(alias.group(1))
declared = []
for name, joined, section, where in members:
    text = sources.get(section, "")
    names = [name] + second_names.get(name, [])
    used = any(re.search(r"\b%s\b" % re.escape(n), text) for n in names)
    kept = joined.startswith("Kept<") and "keptDialogs" in text
    source_of_others = any(re.search(r"[{=(]\s*&?\s*%s\s*[})]" % re.escape(name), other[1]) for other in members)
    if not (used or kept or (source_of_others and section == seen_sections[0])):
        faults.append("%s: %s is not used in %s" % (where, name, section))
    for earlier in re.findall(r"[{=(]\s*&?\s*(\w+)\s*[})]", joined.split(name, 1)[-1]):
        if any(earlier == other[0] for other in members) and earlier not in declared:
            faults.append("%s: %s is initialised from %s, declared after it" % (where, name, earlier))
    declared.append(name)

for name, text in sources.items():
    if re.search(r"\bBrevanta::~?\w+\s*\(", text) and name not in seen_sections:
        faults.append("%s defines members but has no section" % name)
    if not re.search(r"^//   %s\b" % re.escape(name), index, re.M):
        faults.append("%s is missing from the index above the class" % name)
if len(set(seen_sections)) != len(seen_sections):
    faults.append("a file has more than one section")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
