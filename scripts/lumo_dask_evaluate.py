#!/usr/bin/python3
"""Evaluates an option table too large for one machine on a Dask cluster.

The table (options in rows, tab-separated or with --csv comma-separated) is read once, in
partitions of whole lines; each partition, with the table's header line, goes to a worker, which
runs `lumo-cli evaluate MODEL --options PARTITION --transpose ...` on it. The results come back in
input order and are joined into one output, byte for byte what one `lumo-cli evaluate` of the
whole table writes (see check_names for when that cannot be done and the script stops).

  lumo_dask_evaluate.py MODEL --options TABLE [-o OUT] [--scheduler ADDRESS | --local N]
                        [--lumo-cli PATH] [--part-size BYTES] [--in-flight N]
                        [--csv] [--replace] [--values zero|one|text] [--all|--basic]
                        [--levels|--no-levels] [--json]

Without --scheduler a local cluster of --local worker processes (default 2) is started. The
workers need lumo-cli (--lumo-cli, default: lumo-cli on their PATH) and Debian's
python3-distributed; the table and the model are sent to them, they need no shared folder.
"""

import argparse
import codecs
import hashlib
import json
import os
import re
import stat
import subprocess
import sys
import tempfile

BOM = b"\xef\xbb\xbf"

# The rows of one partition are checked against those of all others in this many groups, so that
# no process ever holds the names of the whole table.
NAME_GROUPS = 32


class Failure(Exception):
    """A failure with a message for the user (exit status 1)."""


# ------------------------------------------------------------------------------------------------
# Work done on the workers


def run_lumo(lumo_cli, model_name, model_bytes, table, flags, to_file):
    """Runs lumo-cli evaluate on one table; returns (status, output, stderr)."""
    with tempfile.TemporaryDirectory(prefix="lumo-dask-") as folder:
        # The model keeps its file name: lumo-cli chooses the reader by the extension.
        model_path = os.path.join(folder, model_name)
        table_path = os.path.join(folder, "table")
        out_path = os.path.join(folder, "out")
        with open(model_path, "wb") as f:
            f.write(model_bytes)
        with open(table_path, "wb") as f:
            f.write(table)
        command = [lumo_cli, "evaluate", model_path, "--options", table_path, "--transpose"]
        command += flags
        if to_file:
            command += ["-o", out_path]
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              check=False)
        output = done.stdout
        if to_file and done.returncode == 0:
            with open(out_path, "rb") as f:
                output = f.read()
        stderr = done.stderr.replace(model_path.encode(), b"MODEL")
        stderr = stderr.replace(table_path.encode(), b"TABLE")
        return done.returncode, output, stderr


def row_names(rows, csv, json_mode):
    """The option names of evaluated rows, as lumo-cli wrote them."""
    if json_mode:
        return [option["name"] for option in json.loads(b"[" + rows + b"]")]
    names = []
    for line in rows.splitlines():
        if csv:
            # Cells are written in double quotes, without escapes: "name","value",...
            end = line.find(b'","')
            names.append(line[1:end] if end >= 0 else line[1:-1])
        else:
            names.append(line.split(b"\t", 1)[0])
    return names


def name_key(name):
    """A name compared without regard to letter case (a little more generously than lumo-cli,
    which can only make the check stop where it need not)."""
    if isinstance(name, bytes):
        name = name.decode("utf-8", "surrogateescape")
    folded = name.casefold().encode("utf-8", "surrogateescape")
    return int.from_bytes(hashlib.blake2b(folded, digest_size=8).digest(), "little")


def evaluate_part(job, model_bytes, prefix, table):
    """Evaluates one partition. Returns the rows it adds to the output (header and the model's
    own options cut off) and its names in NAME_GROUPS groups of (key, row) pairs."""
    status, output, stderr = run_lumo(job["lumo_cli"], job["model_name"], model_bytes, table,
                                      job["flags"], job["to_file"])
    result = {"status": status, "stderr": stderr, "rows": b"", "groups": None, "count": 0}
    if status != 0:
        return result
    json_mode = job["json"]
    head = prefix[:-3] if json_mode else prefix  # JSON: without the closing "]}\n"
    if not output.startswith(head):
        # The model's own options came out changed: a row of the table wrote into one of them.
        result["status"] = -1
        return result
    rows = output[len(head):]
    if json_mode:
        rows = rows[:-3]
        if rows.startswith(b", "):
            rows = rows[2:]
    result["rows"] = rows
    names = row_names(rows, job["csv"], json_mode) if rows else []
    result["count"] = len(names)
    if job["check_names"]:
        groups = [[] for _ in range(job["groups"])]
        for row, name in enumerate(names):
            key = name_key(name)
            groups[key % job["groups"]].append((key, row))
        result["groups"] = groups
    return result


def take(result, key):
    return result[key]


def take_rows(result):
    return result["rows"] if result["status"] == 0 else result["stderr"]


def take_group(result, group):
    return result["groups"][group] if result["groups"] is not None else []


def find_repeats(*parts):
    """The first repeated name of one group: ((part, row), (part, row)) or None."""
    seen = {}
    for part, pairs in enumerate(parts):
        for key, row in pairs:
            if key in seen:
                return seen[key], (part, row)
            seen[key] = (part, row)
    return None


def transcode_8bit(table):
    """A partition of an 8-bit table that alone would pass for UTF-8, made UTF-8 with a
    byte-order mark, so that lumo-cli reads the same text as from the whole table."""
    try:
        text = table.decode("cp1250")
    except UnicodeDecodeError as e:
        raise Failure("the table is in the 8-bit code page but holds bytes it does not define "
                      f"({e.reason}); split it into parts that evaluate alone") from e
    return BOM + text.encode("utf-8")


# ------------------------------------------------------------------------------------------------
# The driver


def line_count(data):
    """Lines as lumo-cli counts them: a line ends at CR LF, LF or CR."""
    return data.count(b"\n") + data.count(b"\r") - data.count(b"\r\n")


def cut_point(buffer, at_end):
    """The end of the last whole line in buffer, or -1. A CR at the very end is left for the next
    read when more may follow: it may be the first half of a CR LF."""
    i = max(buffer.rfind(b"\n"), buffer.rfind(b"\r"))
    if i >= 0 and buffer[i:i + 1] == b"\r" and i == len(buffer) - 1 and not at_end:
        i = max(buffer.rfind(b"\n", 0, i), buffer.rfind(b"\r", 0, i))
    return i + 1 if i >= 0 else -1


def read_header(f):
    """The table's first line with its line end, and the bytes read after it."""
    data = b""
    while True:
        block = f.read(1 << 16)
        data += block
        ends = [i for i in (data.find(b"\n"), data.find(b"\r")) if i >= 0]
        if ends:
            i = min(ends)
            if data[i:i + 1] == b"\r" and i + 1 == len(data) and block:
                continue  # the LF of a CR LF may follow
            if data[i:i + 2] == b"\r\n":
                i += 1
            return data[:i + 1], data[i + 1:]
        if not block:
            return data, b""


def partitions(path, part_size):
    """The header line and then (first line number, rows) for each partition of whole lines."""
    with open(path, "rb") as f:
        header, rest = read_header(f)
        yield header
        line = 2
        buffer = rest
        at_end = False
        while not at_end or buffer:
            if len(buffer) < part_size and not at_end:
                block = f.read(part_size)
                at_end = not block
                buffer += block
                if len(buffer) < part_size and not at_end:
                    continue
            cut = len(buffer) if at_end else cut_point(buffer, at_end)
            if cut <= 0:
                continue  # a line longer than a partition: read on
            rows, buffer = buffer[:cut], buffer[cut:]
            yield line, rows
            line += line_count(rows) + (0 if rows.endswith((b"\n", b"\r")) else 1)


def table_encoding(path):
    """How lumo-cli decodes the whole table: 'bom', 'utf8' or '8bit'."""
    with open(path, "rb") as f:
        first = f.read(1 << 20)
        if first.startswith(BOM):
            return "bom"
        decoder = codecs.getincrementaldecoder("utf-8")("strict")
        try:
            block = first
            while block:
                decoder.decode(block)
                block = f.read(1 << 20)
            decoder.decode(b"", final=True)
        except UnicodeDecodeError:
            return "8bit"
    return "utf8"


def is_utf8(data):
    try:
        data.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


class Output:
    """The joined output: standard output, a device or FIFO written in place, or a file that
    replaces the old one only when complete."""

    def __init__(self, name):
        self.name = name
        self.temp = None
        if not name or name == "-":
            self.file = sys.stdout.buffer
            return
        try:
            in_place = not stat.S_ISREG(os.stat(name).st_mode)
        except FileNotFoundError:
            in_place = False
        if in_place:
            self.file = open(name, "wb")
            return
        folder = os.path.dirname(os.path.abspath(name))
        fd, self.temp = tempfile.mkstemp(prefix=".lumo-dask-", dir=folder)
        self.file = os.fdopen(fd, "wb")

    def write(self, data):
        self.file.write(data)

    def commit(self):
        self.file.flush()
        if self.temp:
            os.fsync(self.file.fileno())
            self.file.close()
            os.replace(self.temp, self.name)
            self.temp = None
        elif self.file is not sys.stdout.buffer:
            self.file.close()

    def discard(self):
        if self.temp:
            self.file.close()
            os.unlink(self.temp)
            self.temp = None


def lumo_flags(args):
    flags = []
    if args.csv:
        flags.append("--csv")
    if args.replace:
        flags.append("--replace")
    if args.values:
        flags += ["--values", args.values]
    if args.all:
        flags.append("--all")
    if args.basic:
        flags.append("--basic")
    if args.levels:
        flags.append("--levels")
    if args.no_levels:
        flags.append("--no-levels")
    if args.json:
        flags.append("--json")
    return flags


def parse_args(argv):
    p = argparse.ArgumentParser(
        prog="lumo_dask_evaluate.py",
        description="Evaluate an option table (options in rows) on a Dask cluster, as one "
                    "lumo-cli evaluate of the whole table would.")
    p.add_argument("model", metavar="MODEL", help="model file")
    p.add_argument("--options", required=True, metavar="TABLE",
                   help="option table, options in rows (tab-separated, or comma-separated with "
                        "--csv)")
    p.add_argument("-o", "--output", metavar="OUT", help="output file (default: standard output)")
    where = p.add_mutually_exclusive_group()
    where.add_argument("--scheduler", metavar="ADDRESS",
                       help="address of a running scheduler, e.g. tcp://10.0.0.5:8786")
    where.add_argument("--local", type=int, default=2, metavar="N",
                       help="without --scheduler: start a local cluster of N workers (default 2)")
    p.add_argument("--lumo-cli", default="lumo-cli", metavar="PATH",
                   help="lumo-cli as the workers find it (default: lumo-cli on their PATH)")
    p.add_argument("--part-size", type=int, default=32 << 20, metavar="BYTES",
                   help="bytes of the table per partition (default 32 MiB)")
    p.add_argument("--in-flight", type=int, default=0, metavar="N",
                   help="partitions sent ahead of the output (default: twice the workers)")
    p.add_argument("--csv", action="store_true", help="comma-separated table and output")
    p.add_argument("--replace", action="store_true",
                   help="append every row as a new option, even when an option of that name "
                        "exists")
    p.add_argument("--values", choices=["zero", "one", "text"], help="how values are written")
    group = p.add_mutually_exclusive_group()
    group.add_argument("--all", action="store_true", help="list every attribute (default)")
    group.add_argument("--basic", action="store_true", help="list only the basic attributes")
    group = p.add_mutually_exclusive_group()
    group.add_argument("--levels", action="store_true", help="indent attribute names by level")
    group.add_argument("--no-levels", action="store_true", help="do not indent attribute names")
    p.add_argument("--json", action="store_true", help="write the evaluated options as JSON")
    args = p.parse_args(argv)
    if args.part_size < 1:
        p.error("--part-size must be positive")
    return args


def message_of(stderr, table_name):
    return stderr.decode("utf-8", "replace").replace("TABLE", table_name).strip()


def whole_table_message(message, first_line):
    """A message of lumo-cli about a partition, with the line and the option counted in the
    whole table: the partition's line 2 is the table's first_line."""
    message = message.removeprefix("lumo-cli: ")
    shift = first_line - 2
    message = re.sub(r"around line (\d+)",
                     lambda m: f"around line {int(m[1]) + (shift if int(m[1]) > 1 else 0)}",
                     message)
    return re.sub(r"Varianta (\d+)", lambda m: f"Varianta {int(m[1]) + shift}", message)


def check_names(client, group_futures, first_lines, table_name):
    """Without --replace, a row whose name (letter case aside) is that of an earlier row or of an
    option of the model writes into that option instead of adding one. One lumo-cli run does
    that; partitions evaluated apart cannot, so the script stops instead. Within a partition and
    against the model the rows that came out tell (evaluate_part); across partitions the names
    are compared here, group by group on the workers."""
    checks = [client.submit(find_repeats, *[part[g] for part in group_futures], pure=False)
              for g in range(NAME_GROUPS)]
    repeats = [found for found in (c.result() for c in checks) if found is not None]
    if repeats:
        (pa, ra), (pb, rb) = min(repeats)
        raise Failure(f"{table_name}: the options on lines {first_lines[pa] + ra} and "
                      f"{first_lines[pb] + rb} have the same name (letter case aside); one "
                      "lumo-cli run would write the second into the first. Give the options "
                      "different names, or use --replace to add every row as an option")


def evaluate(client, args):
    flags = lumo_flags(args)
    table_name = args.options
    with open(args.model, "rb") as f:
        model_bytes = f.read()
    encoding = table_encoding(args.options)
    to_file = bool(args.output) and args.output != "-"
    job = {
        "lumo_cli": args.lumo_cli,
        "model_name": os.path.basename(args.model) or "model.lmo",
        "flags": flags,
        "to_file": to_file,
        "json": args.json,
        "csv": args.csv,
        "check_names": not args.replace,
        "groups": NAME_GROUPS,
    }
    model_future = client.scatter(model_bytes, broadcast=True)
    source = partitions(args.options, args.part_size)
    header = next(source)

    # The header alone gives the output's head and the model's own options, which every
    # partition repeats and the output holds once.
    status, prefix, stderr = client.submit(run_lumo, args.lumo_cli, job["model_name"],
                                           model_future, header, flags, to_file,
                                           pure=False).result()
    for line in dict.fromkeys(message_of(stderr, table_name).splitlines()):
        print(line, file=sys.stderr)
    if status != 0:
        raise Failure(message_of(stderr, table_name) or "lumo-cli failed on the table's header")

    workers = max(1, len(client.scheduler_info().get("workers", {})))
    in_flight = args.in_flight if args.in_flight > 0 else 2 * workers
    head = prefix[:-3] if args.json else prefix  # JSON: without the closing "]}\n"
    # JSON options are separated by ", ": after the model's own options too.
    any_written = args.json and not head.endswith(b'"options": [')

    out = Output(args.output)
    try:
        out.write(head)
        pending = []  # (status, rows, count, lines expected, first line), oldest first
        group_futures = []  # per partition, its names in NAME_GROUPS groups
        first_lines = []

        def finish_oldest():
            nonlocal any_written
            status, rows, count, expected, first_line = pending.pop(0)
            status = status.result()
            if status == -1 or (status == 0 and job["check_names"] and
                                count.result() != expected):
                raise Failure(f"{table_name}: among the options on lines {first_line} to "
                              f"{first_line + expected - 1} one has the name (letter case "
                              "aside) of an earlier one or of an option of the model; one "
                              "lumo-cli run would write it into that option. Give the options "
                              "different names, or use --replace to add every row as an option")
            if status != 0:
                raise Failure(whole_table_message(message_of(rows.result(), table_name),
                                                  first_line) or "lumo-cli failed")
            data = rows.result()
            if args.json and data:
                if any_written:
                    out.write(b", ")
                any_written = True
            out.write(data)

        for first_line, rows in source:
            table = header + rows
            if encoding == "8bit" and not table.isascii() and is_utf8(table):
                table = transcode_8bit(table)
            full = client.submit(evaluate_part, job, model_future, prefix,
                                 client.scatter(table), pure=False)
            status = client.submit(take, full, "status", pure=False)
            # A failed run hands on its message instead of rows.
            data = client.submit(take_rows, full, pure=False)
            count = client.submit(take, full, "count", pure=False)
            if job["check_names"]:
                group_futures.append([client.submit(take_group, full, g, pure=False)
                                      for g in range(NAME_GROUPS)])
                first_lines.append(first_line)
            del full  # freed on the worker once the pieces are taken
            expected = line_count(rows) + (0 if rows.endswith((b"\n", b"\r")) else 1)
            pending.append((status, data, count, expected, first_line))
            if len(pending) >= in_flight:
                finish_oldest()
        while pending:
            finish_oldest()
        if len(group_futures) > 1:
            check_names(client, group_futures, first_lines, table_name)
        if args.json:
            out.write(b"]}\n")
        out.commit()
    except BaseException:
        out.discard()
        raise


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    try:
        from distributed import Client, LocalCluster
    except ImportError:
        print("lumo_dask_evaluate.py: Dask's distributed scheduler is missing (Debian: "
              "apt-get install python3-distributed)", file=sys.stderr)
        return 1
    cluster = None
    try:
        if args.scheduler:
            client = Client(args.scheduler)
        else:
            cluster = LocalCluster(n_workers=max(1, args.local), threads_per_worker=1,
                                   processes=True, dashboard_address=None)
            client = Client(cluster)
        try:
            evaluate(client, args)
        finally:
            client.close()
    except Failure as e:
        print(f"lumo_dask_evaluate.py: {e}", file=sys.stderr)
        return 1
    except OSError as e:
        print(f"lumo_dask_evaluate.py: {e}", file=sys.stderr)
        return 1
    finally:
        if cluster is not None:
            cluster.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
