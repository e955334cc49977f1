#!/usr/bin/env python3
"""Prints how many tests of the end-to-end program a GoogleTest filter runs.

The end-to-end lines declare the number of tests each must run (the
program's --expect-tests); CMake takes it from here, so that adding a test
or a line needs no count worked out by hand. The tests are read from the
program's sources, as GoogleTest registers them (TEST and TEST_F at the
start of a line), and the filter is read as GoogleTest reads it.

    count_tests.py [--also-run-disabled] FILTER SOURCE...
"""
import fnmatch
import re
import sys

TEST = re.compile(r'^TEST(?:_F)?\((\w+), (\w+)\)', re.MULTILINE)


def tests_in(paths):
    names = []
    for path in paths:
        with open(path, encoding='utf-8') as source:
            names += ['%s.%s' % match for match in TEST.findall(source.read())]
    return names


def matches(name, patterns):
    return any(fnmatch.fnmatchcase(name, pattern) for pattern in patterns.split(':') if pattern)


def runs(name, test_filter, also_run_disabled):
    """GoogleTest's rule: positive patterns (all when empty), minus the
    negative ones after '-'; a disabled test only when asked for."""
    positive, _, negative = test_filter.partition('-')
    if positive and not matches(name, positive):
        return False
    if negative and matches(name, negative):
        return False
    suite, test = name.split('.')
    return also_run_disabled or not (suite.startswith('DISABLED_') or test.startswith('DISABLED_'))


def main(argv):
    also_run_disabled = argv[:1] == ['--also-run-disabled']
    argv = argv[1:] if also_run_disabled else argv
    if len(argv) < 2:
        sys.exit(__doc__.strip())
    test_filter, paths = argv[0], argv[1:]
    names = tests_in(paths)
    if len(set(names)) != len(names):
        sys.exit('count_tests.py: a test is declared twice in %s' % ' '.join(paths))
    print(sum(runs(name, test_filter or '*', also_run_disabled) for name in names))


if __name__ == '__main__':
    main(sys.argv[1:])
