#!/usr/bin/env bash
# Fails when a test uses Qt Test's checks: every test program is a GoogleTest
# one, where QVERIFY, QCOMPARE and their QTRY_ forms return from a failing
# test without failing it. tests/support/Eventually.h waits as QTRY_ does.
set -euo pipefail
cd "$(dirname "$0")/.."
if found=$(git grep -nE '\b(QTRY_[A-Z_]+|QVERIFY[A-Z0-9_]*|QCOMPARE)\(' -- tests bench); then
  echo "Qt Test's checks cannot fail a GoogleTest test; use EXPECT_EVENTUALLY or EXPECT_*:" >&2
  echo "$found" >&2
  exit 1
fi
