#!/usr/bin/python3
"""scripts/lumo_dask_evaluate.py on a local cluster of two worker processes (loopback only):
every table, split into many partitions, comes out byte for byte as one lumo-cli evaluate of the
whole table writes it; where partitions cannot give that result the script fails and says why.

  dask_evaluate_test.py LUMO_CLI SCRIPT MODEL
"""

import os
import random
import subprocess
import sys
import tempfile
import unittest

LUMO_CLI, SCRIPT, MODEL = sys.argv[1:4]
CLUSTER = None

# Small partitions, so that a table of a few thousand options is split into dozens.
PART_SIZE = "4096"


def run(command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)


def model_columns():
    """The model's basic attributes as the export names them, with the values its own options
    hold in each (single values, sets and "*")."""
    done = run([LUMO_CLI, "evaluate", MODEL, "--transpose", "--values", "text", "--basic"])
    assert done.returncode == 0, done.stderr
    lines = done.stdout.decode("utf-8").splitlines()
    header = lines[0].split("\t")[1:]
    pools = [set() for _ in header]
    for line in lines[1:]:
        for pool, cell in zip(pools, line.split("\t")[1:]):
            pool.add(cell)
    return header, [sorted(p) for p in pools]


def option_table(rows, names=None, sep="\t", csv=False, seed=21):
    """A table of random options over the model's basic attributes, options in rows."""
    header, pools = model_columns()
    rng = random.Random(seed)
    cell = (lambda t: '"' + t + '"') if csv else (lambda t: t)
    sep = "," if csv else sep
    lines = [sep.join(cell(t) for t in [""] + header)]
    for k in range(rows):
        name = names(k) if names else f"var{k + 1}"
        values = [rng.choice(pool + ["", "*"]) for pool in pools]
        lines.append(sep.join(cell(t) for t in [name] + values))
    return lines


class DaskEvaluateTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="lumo-dask-test-")
        self.dir = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def distributed(self, table, flags, output=None):
        command = [sys.executable, SCRIPT, MODEL, "--options", table,
                   "--scheduler", CLUSTER.scheduler_address, "--lumo-cli", LUMO_CLI,
                   "--part-size", PART_SIZE] + flags
        if output:
            command += ["-o", output]
        return run(command)

    def whole(self, table, flags, output=None):
        command = [LUMO_CLI, "evaluate", MODEL, "--options", table, "--transpose"] + flags
        if output:
            command += ["-o", output]
        return run(command)

    def assert_same(self, table, flags, to_file):
        """The script and one lumo-cli run write the same bytes."""
        out_d = self.path("distributed.out") if to_file else None
        out_w = self.path("whole.out") if to_file else None
        d = self.distributed(table, flags, out_d)
        w = self.whole(table, flags, out_w)
        self.assertEqual(w.returncode, 0, w.stderr)
        self.assertEqual(d.returncode, 0, d.stderr)
        if to_file:
            with open(out_d, "rb") as f:
                got = f.read()
            with open(out_w, "rb") as f:
                want = f.read()
        else:
            got, want = d.stdout, w.stdout
        self.assertGreater(len(want), 20 * int(PART_SIZE) // 4)
        self.assertEqual(got, want)

    def test_tab_table_to_a_file(self):
        lines = option_table(3000)
        table = self.write("t.tab", ("\r\n".join(lines) + "\r\n").encode("utf-8"))
        self.assert_same(table, ["--values", "text"], to_file=True)

    def test_csv_table_as_json_and_as_csv_on_standard_output(self):
        lines = option_table(2000, csv=True, names=lambda k: f"Varianta č{k}")
        table = self.write("t.csv", ("\n".join(lines)).encode("utf-8"))  # no final line end
        self.assert_same(table, ["--csv", "--values", "text", "--json"], to_file=False)
        self.assert_same(table, ["--csv", "--values", "text", "--basic", "--no-levels"],
                         to_file=False)

    def test_8bit_table_whose_parts_would_pass_for_utf8(self):
        # "ĂŽ" in the code page is C3 8E, valid UTF-8 alone; "č" (E8) further on is not, so
        # the whole table is read in the code page and so must every partition be.
        lines = option_table(3000, names=lambda k: "ĂŽ" if k == 5 else
                             ("č" if k == 2900 else f"var{k + 1}"))
        table = self.write("t8.tab", ("\r\n".join(lines) + "\r\n").encode("cp1250"))
        self.assert_same(table, ["--values", "text"], to_file=True)

    def test_repeated_names_across_partitions(self):
        lines = option_table(3000, names=lambda k: "Dvojnik" if k == 10 else
                             ("DVOJNIK" if k == 2500 else f"var{k + 1}"))
        table = self.write("dup.tab", ("\n".join(lines) + "\n").encode("utf-8"))
        d = self.distributed(table, ["--values", "text"], self.path("out"))
        self.assertEqual(d.returncode, 1)
        self.assertIn(b"lines 12 and 2502 have the same name", d.stderr)
        self.assertFalse(os.path.exists(self.path("out")))
        # With --replace every row is an option of its own, as in one run.
        self.assert_same(table, ["--values", "text", "--replace"], to_file=True)

    def test_a_row_named_as_an_option_of_the_model(self):
        lines = option_table(100, names=lambda k: "mestni" if k == 50 else f"var{k + 1}")
        table = self.write("own.tab", ("\n".join(lines) + "\n").encode("utf-8"))
        d = self.distributed(table, ["--values", "text"])
        self.assertEqual(d.returncode, 1)
        self.assertIn(b"an option of the model", d.stderr)

    def test_errors_of_lumo_cli_are_reported(self):
        lines = option_table(1000)
        lines[700] = lines[700].replace("\t", "\tno such value", 1)
        table = self.write("bad.tab", ("\n".join(lines) + "\n").encode("utf-8"))
        d = self.distributed(table, ["--values", "text"], self.path("out"))
        w = self.whole(table, ["--values", "text"])
        self.assertEqual(w.returncode, 1)
        self.assertEqual(d.returncode, 1)
        # The same message, with the line and the option counted in the whole table.
        self.assertEqual(d.stderr.decode().removeprefix("lumo_dask_evaluate.py: "),
                         w.stderr.decode().removeprefix("lumo-cli: "))
        self.assertFalse(os.path.exists(self.path("out")))


def main():
    global CLUSTER
    from distributed import LocalCluster
    CLUSTER = LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                           dashboard_address=None, host="127.0.0.1")
    try:
        result = unittest.main(argv=[sys.argv[0]], exit=False).result
    finally:
        CLUSTER.close()
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
