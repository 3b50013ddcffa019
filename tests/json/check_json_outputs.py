#!/usr/bin/python3
"""Checks every --json output the tests kept against vestropa-config's schema.

    check_json_outputs.py SCHEMA DIRECTORY

The tests write each JSON text they produce into DIRECTORY (the environment
variable VESTROPA_JSON_OUTPUTS, tests/support/json_outputs.h), one file each,
named SHAPE.N.TEST.json in a folder of the test process: SHAPE names the
entry of the schema's $defs it must match ("explain", "show", "check",
"get", "set", "add", "remove", or a part such as "note"). A command's output must match the
schema as a whole, too.

Fails on a text that is no UTF-8, no JSON or does not match, and when no text
was kept at all: a run whose keeping broke would pass unseen otherwise. (A
run of tests that write no JSON, such as `ctest -R unit.Blowfish`, leaves
this check out with `-FA json_outputs`.)

Runs on Debian's python3, with python3-jsonschema (draft 2020-12).
"""

import json
import pathlib
import sys

COMMANDS = ("explain", "show", "check", "get", "set", "add", "remove")


def load_validators(schema_path):
    """The validator of the whole schema and one for each entry of $defs."""
    try:
        import jsonschema
    except ImportError:
        sys.exit("check_json_outputs: python3-jsonschema is missing (scripts/install-deps.sh installs it)")
    schema = json.loads(pathlib.Path(schema_path).read_text(encoding="utf-8"))
    validator_class = jsonschema.Draft202012Validator
    validator_class.check_schema(schema)
    whole = validator_class(schema)

    def entry(name):
        if name not in schema.get("$defs", {}):
            return None
        return validator_class({"$schema": schema["$schema"], "$defs": schema["$defs"], "$ref": f"#/$defs/{name}"})

    return whole, entry


def problems_of(path, whole, entry):
    """What is wrong with one kept text, as lines; none when it matches."""
    shape = path.name.split(".", 1)[0]
    validator = entry(shape)
    if validator is None:
        return [f"the schema has no entry {shape!r} to check it against"]
    try:
        text = path.read_bytes().decode("utf-8")
    except UnicodeDecodeError as error:
        return [f"no UTF-8: {error}"]
    try:
        document = json.loads(text)
    except json.JSONDecodeError as error:
        return [f"no JSON ({error}): {text[:200]!r}"]
    found = []
    for error in validator.iter_errors(document):
        # Where none of several alternatives matched (a command's result or
        # its failure, a member or null), the error that got deepest into
        # the document tells best what is wrong, and one of a type least.
        while error.context:
            error = max(error.context, key=lambda inner: (len(inner.absolute_path), inner.validator != "type"))
        where = "/".join(str(part) for part in error.absolute_path) or "the top"
        message = error.message if len(error.message) <= 300 else error.message[:300] + " ..."
        found.append(f"at {where}: {message}")
    if not found and shape in COMMANDS and not whole.is_valid(document):
        found.append("it matches its command's entry but not the schema as a whole")
    return found


def check(schema_path, directory):
    """0 when every kept text matches, else 1; tells which do not."""
    whole, entry = load_validators(schema_path)
    root = pathlib.Path(directory)
    files = sorted(root.rglob("*.json")) if root.is_dir() else []
    if not files:
        print(f"check_json_outputs: no JSON output was kept in {root}: the tests' keeping of their outputs "
              "(VESTROPA_JSON_OUTPUTS) is broken, or no test that writes JSON ran (ctest -FA json_outputs leaves "
              "this check out)")
        return 1
    failed = 0
    shapes = {}
    for path in files:
        shape = path.name.split(".", 1)[0]
        shapes[shape] = shapes.get(shape, 0) + 1
        found = problems_of(path, whole, entry)
        if found:
            failed += 1
            print(f"{path.relative_to(root)}:")
            for line in found:
                print(f"  {line}")
    summary = ", ".join(f"{shape} {count}" for shape, count in sorted(shapes.items()))
    print(f"check_json_outputs: {len(files) - failed} of {len(files)} outputs match the schema ({summary})")
    return 1 if failed else 0


def main(arguments):
    if len(arguments) != 2:
        sys.exit("usage: check_json_outputs.py SCHEMA DIRECTORY")
    return check(arguments[0], arguments[1])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
