#!/usr/bin/python3
"""The check of the kept JSON outputs refuses what has drifted from the schema.

    check_json_outputs_test.py SCHEMA

Each case is one kept text: outputs as the tool writes them pass, and the
same with one flaw put in (a member of an older shape, a kind the schema
does not list, a masked value shown, a failure's status of another command)
fail, as do a text that is no UTF-8 or no JSON and a directory with none.
"""

import contextlib
import copy
import io
import json
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_json_outputs  # noqa: E402

RECORD = {
    "headLine": 5, "entryLine": 6, "number": 3, "section": "DATABASE", "key": "DB_SYSTEM",
    "hexValue": "9436E252931294EB", "value": "MSSQL", "masked": False, "launchersRecord": True,
}
MASKED = dict(RECORD, key="DB_PASSWORD", hexValue=None, value=None, masked=True, launchersRecord=False)
NOTE = {
    "kind": "valueField", "line": 6, "lastLine": 6, "count": 1, "problem": {"kind": "lowerCase"},
    "text": "line 6: the value holds lower-case a to f",
}
SHOW = {"records": [RECORD, MASKED], "notes": [NOTE]}
CHECK = {"usable": True, "record": RECORD, "variantProgram": {"name": "VESTROPA_SQLSERVER.EXE"}, "notes": []}
GET = {"record": RECORD, "notes": []}
SET = {
    "record": RECORD, "newValue": "ORACLE", "variantProgram": {"name": "VESTROPA_ORACLE.EXE"},
    "variantProgramBefore": {"name": "VESTROPA_SQLSERVER.EXE"}, "result": "replaced", "dryRun": True,
    "hardLinksKeepingOldValue": 0,
    "notes": [{"kind": "earlierLaunchersRecord", "line": 1, "lastLine": 1, "count": 1, "problem": None,
               "text": "the launcher reads ..."}],
}
FAILURE = {
    "error": {"kind": "notRegularFile", "file": "/dev/zero", "fileType": "characterDevice", "systemMessage": None,
              "text": "is not a regular file: it is a character device"},
    "status": 1,
}
USAGE = {
    "error": {"kind": "unknownOption", "file": None, "fileType": None, "systemMessage": None,
              "text": "unknown option --bogus"},
    "status": 2,
}
EXPLAIN = {
    "arguments": ["VESTROPA", "1", "kalverion.ini", "3"], "enoughArguments": True,
    "configFile": {
        "argument": "kalverion.ini", "stem": "kalverion", "extension": ".ini", "kept": True, "replacedFor": None,
        "path": "kalverion.ini", "absolutePath": "/p/kalverion.ini", "opens": True, "problem": None, "notes": [],
    },
    "record": RECORD, "matchedBy": ["key"],
    "databaseSystem": {"value": "MSSQL", "name": "SQLSERVER", "mapped": True},
    "variantProgram": {
        "name": "VESTROPA_SQLSERVER.EXE", "namesFileInCurrentDirectory": True, "path": "./VESTROPA_SQLSERVER.EXE",
        "absolutePath": "/p/VESTROPA_SQLSERVER.EXE", "exists": True, "startable": True, "problem": None,
        "namesInOtherCase": [], "subsystem": None, "arguments": [None, "1", "kalverion.ini", "3"],
        "windowsCommandLineAfterProgram": "1 kalverion.ini 3",
    },
    "status": 0, "message": "",
}


def changed(document, change):
    """A deep copy of `document` with `change` applied to it."""
    copied = copy.deepcopy(document)
    change(copied)
    return copied


def renamed(members, old, new):
    members[new] = members.pop(old)


RUN = dict(RECORD, number=0, section="", key="", hexValue="\n", value="x", launchersRecord=False, lastLine=10,
           count=4)
PASSING = [
    ("show", SHOW),
    ("show", dict(SHOW, records=[RECORD, RUN])),
    ("check", CHECK),
    ("check", dict(FAILURE, status=3)),
    ("get", GET),
    ("get", changed(FAILURE, lambda d: d["error"].update(kind="noRecord", fileType=None))),
    ("set", SET),
    ("set", changed(FAILURE, lambda d: d["error"].update(kind="inputNotOneLine", file=None, fileType=None))),
    ("explain", EXPLAIN),
    ("explain", USAGE),
    ("show", USAGE),
    ("set", changed(USAGE, lambda d: d["error"].update(kind="noTerminal"))),
    ("note", NOTE),
]

FAILING = [
    ("show: the older name of the hex text", "show",
     changed(SHOW, lambda d: renamed(d["records"][0], "hexValue", "valueHex"))),
    ("show: the older name of the launcher's record", "show",
     changed(SHOW, lambda d: renamed(d["records"][0], "launchersRecord", "takenByLauncher"))),
    ("show: a masked record showing its value", "show", changed(SHOW, lambda d: d["records"][1].update(value="x"))),
    ("show: a run of one record", "show", dict(SHOW, records=[dict(RUN, count=1)])),
    ("show: a run without its last line", "show",
     dict(SHOW, records=[{k: v for k, v in RUN.items() if k != "lastLine"}])),
    ("show: a run's members on check's record", "check", dict(CHECK, record=RUN)),
    ("show: a note of a kind the schema does not list", "show",
     changed(SHOW, lambda d: d["notes"][0].update(kind="somethingNew"))),
    ("show: a value-field note without its problem", "show",
     changed(SHOW, lambda d: d["notes"][0].update(problem=None))),
    ("show: a value-field note with a problem the schema does not list", "show",
     changed(SHOW, lambda d: d["notes"][0].update(problem={"kind": "gone"}))),
    ("show: a problem on a note of a kind that has none", "show",
     changed(SHOW, lambda d: d["notes"][0].update(kind="blankLine"))),
    ("show: a note in the older shape, without its last line and count", "show",
     changed(SHOW, lambda d: [d["notes"][0].pop("lastLine"), d["notes"][0].pop("count")])),
    ("check: the launcher's record under its older name", "check",
     changed(CHECK, lambda d: renamed(d, "record", "launchersRecord"))),
    ("check: the variant program as a bare name", "check",
     changed(CHECK, lambda d: d.update(variantProgram="VESTROPA_SQLSERVER.EXE"))),
    ("check: a failure with show's status", "check", FAILURE),
    ("get: the older warning beside the notes", "get", changed(GET, lambda d: d.update(warning=None))),
    ("set: the older dry-run members", "set", changed(SET, lambda d: d.update(result="dryRun", wouldBe="replaced"))),
    ("set: a masked record whose new value shows", "set", changed(SET, lambda d: d.update(record=MASKED))),
    ("explain: the older child arguments", "explain",
     changed(EXPLAIN, lambda d: renamed(d["variantProgram"], "arguments", "childArguments"))),
    ("explain: a program problem of a kind the schema does not list", "explain",
     changed(EXPLAIN, lambda d: d["variantProgram"].update(
         problem={"kind": "gone", "file": "x", "systemMessage": None, "text": "it is gone"}))),
    ("a failure's older message", "get", changed(FAILURE, lambda d: renamed(d["error"], "text", "message"))),
    ("a failure without its kind", "set", changed(FAILURE, lambda d: d["error"].pop("kind"))),
    ("a file that is no regular file without its type", "show",
     changed(FAILURE, lambda d: d["error"].update(fileType=None))),
    ("set: a failure of standard input that names a file", "set",
     changed(FAILURE, lambda d: d["error"].update(kind="inputNotOneLine", fileType=None))),
    ("get: a failure only set has", "get",
     changed(FAILURE, lambda d: d["error"].update(kind="readOnly", fileType=None))),
    ("explain: a failure of a file", "explain", FAILURE),
    ("show: wrong usage that names a file", "show", changed(USAGE, lambda d: d["error"].update(file="f"))),
    ("check: wrong usage of a kind the schema does not list", "check",
     changed(USAGE, lambda d: d["error"].update(kind="tooLoud"))),
]


def run_check(schema, files):
    """The check's status on a directory holding `files` (name: bytes)."""
    with tempfile.TemporaryDirectory() as directory:
        process = pathlib.Path(directory) / "process-0"
        process.mkdir()
        for name, data in files.items():
            (process / name).write_bytes(data)
        with contextlib.redirect_stdout(io.StringIO()) as said:
            status = check_json_outputs.check(schema, directory)
        return status, said.getvalue()


def main(arguments):
    schema = arguments[0]
    failures = []
    encoded = {shape + ".1.Case.json": json.dumps(document).encode() for shape, document in PASSING}
    status, said = run_check(schema, encoded)
    if status != 0:
        failures.append(f"outputs as the tool writes them are refused:\n{said}")
    cases = [(name, {shape + ".1.Case.json": json.dumps(document).encode()}) for name, shape, document in FAILING]
    cases += [
        ("a text that is no UTF-8", {"get.1.Case.json": b'{"record":"\xff"}'}),
        ("a text that is no JSON", {"get.1.Case.json": b""}),
        ("a shape the schema has no entry for", {"list.1.Case.json": json.dumps(SHOW).encode()}),
        ("no text kept at all", {}),
    ]
    for name, files in cases:
        status, said = run_check(schema, files)
        if status == 0:
            failures.append(f"{name}: passed the check:\n{said}")
    for failure in failures:
        print(failure)
    print(f"check_json_outputs_test: {len(cases) + 1 - len(failures)} of {len(cases) + 1} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
