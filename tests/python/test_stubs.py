"""The type stubs beside the module describe the module as built."""
import ast
import pathlib

import cadhost


def stub_classes():
    tree = ast.parse(pathlib.Path(cadhost.__file__).with_name("cadhost.pyi").read_text())
    classes = {n.name: n for n in tree.body if isinstance(n, ast.ClassDef)}
    functions = {n.name for n in tree.body if isinstance(n, ast.FunctionDef)}
    return classes, functions


def member_names(node):
    names = set()
    for item in node.body:
        if isinstance(item, ast.FunctionDef):
            names.add(item.name)
        elif isinstance(item, ast.AnnAssign):
            names.add(item.target.id)
    return names


def test_the_stubs_name_what_the_module_has():
    classes, functions = stub_classes()
    assert functions == {"new", "open", "audit"}
    assert all(callable(getattr(cadhost, f)) for f in functions)
    for name in ("Drawing", "Entity", "PipeProperties"):
        public = {n for n in dir(getattr(cadhost, name)) if not n.startswith("__")}
        stubbed = {n for n in member_names(classes[name]) if not n.startswith("__")}
        assert public == stubbed, name
    fields = [i.target.id for i in classes["Pipe"].body if isinstance(i, ast.AnnAssign)]
    assert fields == list(cadhost.PIPE_FIELDS)
