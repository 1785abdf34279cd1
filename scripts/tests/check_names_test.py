#!/usr/bin/env python3
"""The names check finds a type or alias two files of one program define, and nothing else."""

import runpy
import sys
import tempfile
import unittest
from pathlib import Path
from types import SimpleNamespace

from check_layers_test import SmallTree

SCRIPT = Path(__file__).resolve().parent.parent / "check-names"


def program_tree(folder):
    """The layering test's two libraries, rtl and grid_core, and a program `tool` that links rtl only."""
    tree = SmallTree(folder)
    tree.write("apps/tool/CMakeLists.txt", "add_executable(tool main.cpp)\ntarget_link_libraries(tool PRIVATE rtl)\n")
    return tree


class DefinitionsTest(unittest.TestCase):
    checker = SimpleNamespace(**runpy.run_path(str(SCRIPT), run_name="check_names"))

    def faults_for(self, library_text, program_text, elsewhere="platform/rtl/Other.h"):
        with tempfile.TemporaryDirectory() as folder:
            tree = program_tree(folder)
            tree.write(elsewhere, "#pragma once\n" + library_text)
            tree.write("apps/tool/Tool.h", "#pragma once\n" + program_text)
            return self.checker.check(tree.root)

    def test_one_name_defined_in_two_files_of_a_program_is_found(self):
        cases = [
            ("struct TThing {};", "using TThing = int;", "TThing"),
            ("enum class TThing : unsigned char { A };", "class TThing final {};", "TThing"),
            ("typedef int TThing;", "union TThing { int a; };", "TThing"),
            ("namespace a::b { enum TThing { A }; }", "namespace a { namespace b { struct TThing : TBase {}; } }",
             "a::b::TThing"),
            ("template <class T> struct TThing { T t; };", "template <typename T> using TThing = T*;", "TThing"),
        ]
        for library, program, name in cases:
            with self.subTest(library=library, program=program):
                faults = self.faults_for(library, program)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(name + ": defined in "), faults)
                self.assertIn("apps/tool/Tool.h", faults[0])
                self.assertIn("platform/rtl/Other.h", faults[0])

    def test_declarations_scopes_and_unlinked_libraries_are_no_second_definition(self):
        cases = [
            ("struct TThing;", "struct TThing {};"),
            ("enum class TThing : int;", "enum class TThing : int { A };"),
            ("namespace { struct TThing {}; }", "namespace { struct TThing {}; }"),
            ("namespace a { struct TThing {}; }", "namespace b { struct TThing {}; }"),
            ("struct TOuter { struct TThing {}; };", "struct TThing {};"),
            ("void Draw() { struct TThing {}; }", "struct TThing {};"),
            ("template <> struct TThing<int> {};", "template <class T> struct TThing {};"),
            ("// struct TThing {};\nconst char* text = \"struct TThing {}\";", "struct TThing {};"),
            ('extern "C" { struct TOther {}; }', "struct TThing {};"),
        ]
        for library, program in cases:
            with self.subTest(library=library, program=program):
                self.assertEqual(self.faults_for(library, program), [])
        self.assertEqual(self.faults_for("struct TThing {};", "struct TThing {};", elsewhere="libs/grid/core/Grid.h"), [],
                         "grid_core is no part of the program")


if __name__ == "__main__":
    sys.exit(unittest.main())
