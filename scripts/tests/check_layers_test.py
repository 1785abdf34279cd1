#!/usr/bin/env python3
"""The layering check sees an include as the compiler resolves it, however it is written."""

import runpy
import sys
import tempfile
import unittest
from pathlib import Path
from types import SimpleNamespace

SCRIPT = Path(__file__).resolve().parent.parent / "check-layers"


def load_checker():
    """The script's functions, run as a module rather than as a program."""
    return SimpleNamespace(**runpy.run_path(str(SCRIPT), run_name="check_layers"))


class SmallTree:
    """A repository of two libraries: rtl at the bottom and the grid above it."""

    def __init__(self, folder):
        self.root = Path(folder)
        self.write("platform/rtl/CMakeLists.txt", "modem_library(rtl)\n")
        self.write("platform/rtl/Strings.h", "#pragma once\n")
        self.write("libs/grid/core/CMakeLists.txt", "modem_library(grid_core DEPS rtl)\n")
        self.write("libs/grid/core/DBGridGx.h", '#pragma once\n#include "platform/rtl/Strings.h"\n')

    def write(self, path, text):
        target = self.root / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text)


class IncludeFormsTest(unittest.TestCase):
    checker = load_checker()

    def faults_for(self, include_line):
        with tempfile.TemporaryDirectory() as folder:
            tree = SmallTree(folder)
            tree.write("platform/rtl/Strings.cpp", f'#include "platform/rtl/Strings.h"\n{include_line}\n')
            return self.checker.check(tree.root)

    def test_upward_includes_are_refused_in_every_form(self):
        for line in ('#include "libs/grid/core/DBGridGx.h"',
                     '#include "../../libs/grid/core/DBGridGx.h"',
                     '#include "./../../libs/grid/core/../core/DBGridGx.h"',
                     "#include <libs/grid/core/DBGridGx.h>"):
            with self.subTest(line=line):
                faults = self.faults_for(line)
                self.assertTrue(any("libs/grid/core/DBGridGx.h" in f and "higher layer" in f for f in faults), faults)

    def test_includes_within_the_layers_pass(self):
        for line in ('#include "Strings.h"', "#include <vector>", '#include "not/in/the/tree.h"'):
            with self.subTest(line=line):
                self.assertEqual(self.faults_for(line), [])


class FolderOrderTest(unittest.TestCase):
    """A library's topic folders in an order: its headers include downwards only."""

    checker = load_checker()
    ORDERED = ('modem_library(grid_core FOLDERS base columns editing footers\n'
               '              FOLDER_ORDER base columns "editing footers" DEPS rtl)\n')

    def faults_for(self, cmake, path, include_line):
        with tempfile.TemporaryDirectory() as folder:
            tree = SmallTree(folder)
            tree.write("libs/grid/core/CMakeLists.txt", cmake)
            for header in ("base/Grids.h", "columns/Columns.h", "editing/Edit.h", "footers/Footer.h"):
                tree.write(f"libs/grid/core/{header}", "#pragma once\n")
            tree.write(f"libs/grid/core/{path}", f"{include_line}\n")
            return self.checker.check(tree.root)

    def test_a_header_including_upwards_or_beside_it_is_refused(self):
        for path, line, fault in (
                ("base/Grids.h", '#include "libs/grid/core/columns/Columns.h"', "from a higher folder"),
                ("base/Grids.h", '#include "../columns/Columns.h"', "from a higher folder"),
                ("columns/Columns.h", '#include "libs/grid/core/DBGridGx.h"', "from a higher folder"),
                ("editing/Edit.h", '#include "libs/grid/core/footers/Footer.h"', "beside editing/ on its level")):
            with self.subTest(path=path, line=line):
                faults = self.faults_for(self.ORDERED, path, line)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(f"libs/grid/core/{path}:1", faults[0])
                self.assertIn(fault, faults[0])

    def test_downward_includes_and_the_whole_library_s_other_files_pass(self):
        for path, line in (("columns/Columns.h", '#include "libs/grid/core/base/Grids.h"'),
                           ("footers/Footer.h", '#include "libs/grid/core/columns/Columns.h"'),
                           ("DBGridGxParts.h", '#include "libs/grid/core/footers/Footer.h"'),
                           ("base/Grids.cpp", '#include "libs/grid/core/DBGridGx.h"'),
                           ("tests/GridTests.cpp", '#include "libs/grid/core/DBGridGx.h"')):
            with self.subTest(path=path, line=line):
                self.assertEqual(self.faults_for(self.ORDERED, path, line), [])

    def test_every_folder_has_exactly_one_place(self):
        for order, expected in (
                ('base columns editing', ["does not place footers/", "footers/Footer.h: its folder has no place"]),
                ('base columns "editing footers" colums', ["names colums/, which is not among its FOLDERS"])):
            with self.subTest(order=order):
                cmake = f"modem_library(grid_core FOLDERS base columns editing footers FOLDER_ORDER {order} DEPS rtl)"
                faults = self.faults_for(cmake, "editing/Edit.h", "#pragma once")
                self.assertEqual(len(faults), len(expected), faults)
                for text in expected:
                    self.assertTrue(any(text in fault for fault in faults), faults)

    def test_a_library_without_an_order_is_not_held_to_one(self):
        cmake = "modem_library(grid_core FOLDERS base columns editing footers DEPS rtl)"
        self.assertEqual(self.faults_for(cmake, "base/Grids.h", '#include "libs/grid/core/DBGridGx.h"'), [])


if __name__ == "__main__":
    sys.exit(unittest.main())
