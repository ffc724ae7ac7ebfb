#!/usr/bin/env python3
"""Publishing speed and memory of tessarin-cli against plain tools, measured in the same run.

Builds the speed benchmark's site (bench/speed/speed.py) with N pages and generates it, installs
it once by copy into a staging folder (the files a publication sends), and starts a local
pure-ftpd and a local sshd (a fresh host key and user key, loopback only). Then, each as the
median of --reps runs into an emptied folder of the server:

  first upload by FTP        `install` of every page  vs  a mirroring client on one
                             connection (lftp mirror -R --parallel=1) sending the staging folder
  first upload by SFTP       `install` of every page  vs  rsync -a over ssh
  verify, nothing to do      `install --verify` with the site's files all on the server
                             (--verify-files pages), by FTP and by SFTP, in seconds
  peak memory                of the first upload and of the verify at --verify-files pages:
                             tessarin-cli and the FTP program it starts, each its own maximum
  over a slow link           --delay-files files (--delay-reps runs) through a link that delays every packet by
                             --delay-ms each way, servers and client each in a network namespace
                             of their own: FTP vs the mirroring client, SFTP vs rsync

The slow link is a pair of veth links with netem on both ends where the kernel has netem, and
otherwise a tap pair joined by vde_switch and wirefilter (which delays both directions); where
neither is there the script says so and leaves that line out.

Needs root (the servers run as root, as in the tests), pure-ftpd, pure-pw, sshd, ssh-keygen, ssh,
lftp and rsync; for the slow link also ip and either tc with netem or vde_switch and wirefilter.
Run it pinned (taskset) as a whole: every client and server it starts inherits the processors.

  publish.py --cli PATH [--ftp PATH] [--reps 3] [--files 5000] [--verify-files 20000]
             [--delay-files 1000] [--delay-ms 50] [--delay-reps 1] [--wire-cpu 2]
             [--parts first,verify,delay] [--dir DIR]
"""

import argparse
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "speed"))
import speed  # noqa: E402

NOBODY = 65534  # pure-ftpd turns away system accounts; its sessions run as nobody
FTP_USER = "bench"
FTP_PASSWORD = "bench pass"
GNU_TIME = "/usr/bin/time"
NEEDED = ["/usr/sbin/pure-ftpd", "/usr/bin/pure-pw", "/usr/sbin/sshd", "/usr/bin/ssh-keygen",
          "ssh", "openssl", "lftp", "rsync"]
# The slow link's addresses, only ever inside the namespaces this script makes.
CLIENT_NS, SERVER_NS, WIRE_NS = "tessbench-client", "tessbench-server", "tessbench-wire"
CLIENT_ADDR, SERVER_ADDR = "10.231.7.1", "10.231.7.2"


def fail(message):
    sys.exit("publish.py: " + message)


def run(argv, stdin=None, out=subprocess.DEVNULL, check=True):
    """Runs argv to its end; returns (seconds, exit status, error output)."""
    start = time.perf_counter()
    proc = subprocess.run(argv, input=stdin, stdout=out, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    if check and proc.returncode != 0:
        fail("failed (%d): %s\n%s" % (proc.returncode, " ".join(argv), proc.stderr.decode(errors="replace")))
    return seconds, proc.returncode, proc.stderr.decode(errors="replace")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def in_ns(ns, argv):
    return ["ip", "netns", "exec", ns, *argv] if ns else list(argv)


def wait_for_port(host, port, ns, proc, log):
    probe = "import socket,sys; socket.create_connection((sys.argv[1], int(sys.argv[2])), 0.2).close()"
    for _ in range(200):
        if proc.poll() is not None:
            fail("the server ended at once:\n" + open(log, errors="replace").read())
        if subprocess.run(in_ns(ns, [sys.executable, "-c", probe, host, str(port)]),
                          stderr=subprocess.DEVNULL).returncode == 0:
            return
        time.sleep(0.05)
    fail("the server on %s:%d did not answer" % (host, port))


def stop_all(procs):
    """Asks each process to end, then kills the ones still there after 10 s."""
    for proc in procs:
        proc.terminate()
    for proc in procs:
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Servers:
    """pure-ftpd and sshd on `host`, inside namespace `ns` when given, sharing one folder."""

    def __init__(self, base, host="127.0.0.1", ns=None):
        self.base, self.host, self.ns = base, host, ns
        self.procs = []
        os.makedirs(base)
        os.chmod(base, 0o711)
        self.home = os.path.join(base, "home")
        os.makedirs(self.home)
        os.chown(self.home, NOBODY, NOBODY)
        self.ssh_dir = os.path.join(base, "client-home", ".ssh")
        self.sftp_root = os.path.join(base, "sftp")
        os.makedirs(self.sftp_root)

    def start(self):
        self._start_ftp()
        self._start_ssh()

    def _start_ftp(self):
        users, db = os.path.join(self.base, "pureftpd.passwd"), os.path.join(self.base, "pureftpd.pdb")
        run(["pure-pw", "useradd", FTP_USER, "-u", str(NOBODY), "-g", str(NOBODY), "-d", self.home,
             "-f", users], stdin=(FTP_PASSWORD + "\n" + FTP_PASSWORD + "\n").encode())
        # pure-pw hashes with argon2id at a cost that takes the server seconds of processor time
        # per login, more than a whole small upload; a SHA-512 crypt hash of the same password
        # (which the server also accepts) keeps each login to milliseconds, so the figures are
        # the clients' work.
        hashed = subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=FTP_PASSWORD.encode(),
                                stdout=subprocess.PIPE, check=True).stdout.decode().strip()
        with open(users) as f:
            fields = f.read().rstrip("\n").split(":")
        fields[1] = hashed
        with open(users, "w") as f:
            f.write(":".join(fields) + "\n")
        run(["pure-pw", "mkdb", db, "-f", users])
        self.ftp_port = free_port()
        log = os.path.join(self.base, "ftp.log")
        proc = subprocess.Popen(in_ns(self.ns, [
            "/usr/sbin/pure-ftpd", "-S", "%s,%d" % (self.host, self.ftp_port), "-l", "puredb:" + db,
            # -L: the server's own cap on a listing is 10,000 names, fewer than a large site's
            # folder holds; a check against a cut listing would send the rest again.
            "-E", "-A", "-H", "-p", "40000:59999", "-L", "100000:16"]), stdout=open(log, "w"), stderr=subprocess.STDOUT)
        self.procs.append(proc)
        wait_for_port(self.host, self.ftp_port, self.ns, proc, log)

    def _start_ssh(self):
        os.makedirs(self.ssh_dir, mode=0o700)
        host_key, user_key = os.path.join(self.base, "host_key"), os.path.join(self.ssh_dir, "id_ed25519")
        for key in (host_key, user_key):
            run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "bench", "-f", key])
        shutil.copyfile(user_key + ".pub", os.path.join(self.base, "authorized_keys"))
        self.ssh_port = free_port()
        with open(host_key + ".pub") as f:
            key = " ".join(f.read().split()[:2])
        self.known_hosts = os.path.join(self.ssh_dir, "known_hosts")
        with open(self.known_hosts, "w") as f:
            f.write("[%s]:%d %s\n" % (self.host, self.ssh_port, key))
        self.user_key = user_key
        config = os.path.join(self.base, "sshd_config")
        with open(config, "w") as f:
            f.write("Port %d\nListenAddress %s\nHostKey %s\nPidFile none\nAuthorizedKeysFile %s\n"
                    "StrictModes no\nUsePAM no\nPasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                    "PermitRootLogin prohibit-password\nAllowUsers root\nSubsystem sftp internal-sftp\n"
                    % (self.ssh_port, self.host, host_key, os.path.join(self.base, "authorized_keys")))
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
        log = os.path.join(self.base, "sshd.log")
        proc = subprocess.Popen(in_ns(self.ns, ["/usr/sbin/sshd", "-D", "-e", "-f", config]),
                                stdout=open(log, "w"), stderr=subprocess.STDOUT)
        self.procs.append(proc)
        wait_for_port(self.host, self.ssh_port, self.ns, proc, log)

    def stop(self):
        stop_all(self.procs)
        self.procs = []

    def empty_ftp(self, name):
        """An empty folder `name` in the FTP user's home, owned by that user; its path there."""
        path = os.path.join(self.home, name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        os.chown(path, NOBODY, NOBODY)
        return "/" + name

    def empty_sftp(self, name):
        path = os.path.join(self.sftp_root, name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        return path

    def ssh_command(self):
        return ("ssh -F /dev/null -p %d -i %s -o IdentitiesOnly=yes -o BatchMode=yes "
                "-o StrictHostKeyChecking=yes -o UserKnownHostsFile=%s"
                % (self.ssh_port, self.user_key, self.known_hosts))


class Site:
    """The speed benchmark's site of `pages` pages, generated, with its installed files copied
    into `staging`, and a site file for each way of publishing."""

    def __init__(self, cli, ftp_program, root, pages):
        self.cli, self.root, self.pages = cli, root, pages
        os.makedirs(root)
        started = time.perf_counter()
        src, _ = speed.build_site(root, pages, speed.CLEAN)
        self.options = os.path.join(root, "tessarin.ini")
        with open(self.options) as f:
            fields = f.read().split(",")
        fields[1] = '"%s"' % ftp_program
        with open(self.options, "w", newline="") as f:
            f.write(",".join(fields))
        self.generated = os.path.join(root, "generated.site")
        shutil.copyfile(os.path.join(root, "clean.site"), self.generated)
        self.cli_run(speed.NOW_GENERATE, "generate", self.generated)
        self.staging = os.path.join(root, "target")
        copy = os.path.join(root, "copy.site")
        shutil.copyfile(self.generated, copy)
        self.cli_run(speed.NOW_REGENERATE, "install", copy)
        self.files = sum(len(names) for _, _, names in os.walk(self.staging))
        self.bytes = sum(os.path.getsize(os.path.join(d, n)) for d, _, names in os.walk(self.staging)
                         for n in names)
        print("  built and generated %d pages (%d files, %.1f MB to send) in %.1f s"
              % (pages, self.files, self.bytes / 1e6, time.perf_counter() - started), flush=True)

    def argv(self, now, verb, site, *args):
        return [self.cli, "--options", self.options, "--now", now, "-q", verb, site, *args]

    def cli_run(self, now, verb, site, *args, stdin=None):
        return run(self.argv(now, verb, site, *args), stdin=stdin)[0]

    def publishing_site(self, name, machine, user, target):
        """A copy of the generated site that publishes to `target` on `machine`, with no password
        kept (the runs give theirs on standard input)."""
        with open(self.generated, "rb") as f:
            lines = f.read().split(b"\r\n")
        fields = lines[1].split(b",")
        assert len(fields) == 11 and fields[7] == b"#FALSE#"
        q = speed.quoted
        fields[0] = q(target).encode()
        fields[7:] = [b"#TRUE#", q(user).encode(), b'""', q(machine).encode()]
        lines[1] = b",".join(fields)
        path = os.path.join(self.root, name + ".site")
        with open(path, "wb") as f:
            f.write(b"\r\n".join(lines))
        return path


class Publisher:
    """Runs the client side, in namespace `ns` when given, with HOME at the servers' client home
    (its .ssh holds the user key and known_hosts)."""

    def __init__(self, site, servers, ns=None):
        self.site, self.servers, self.ns = site, servers, ns
        self.env = dict(os.environ, HOME=os.path.dirname(servers.ssh_dir))
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)

    def timed(self, argv, stdin=None, check_output=None):
        start = time.perf_counter()
        proc = subprocess.run(in_ns(self.ns, argv), input=stdin, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=self.env)
        seconds = time.perf_counter() - start
        if proc.returncode != 0:
            fail("failed (%d): %s\n%s%s" % (proc.returncode, " ".join(argv),
                                             proc.stdout.decode(errors="replace")[-2000:],
                                             proc.stderr.decode(errors="replace")[-2000:]))
        if check_output is not None:
            check_output(proc.stdout.decode(errors="replace"))
        return seconds

    def install(self, site_file, *args, now=speed.NOW_REGENERATE, quiet=True, password=True):
        """install of site_file; by SFTP the user key logs in, so no password is read."""
        argv = self.site.argv(now, "install", site_file, *(["--password-stdin"] if password else []), *args)
        if not quiet:
            argv.remove("-q")
        return argv

    def ftp_site(self, folder):
        target = self.servers.empty_ftp(folder)
        return self.site.publishing_site("ftp-" + folder, "%s:%d" % (self.servers.host, self.servers.ftp_port),
                                         FTP_USER, target)

    def sftp_site(self, folder):
        target = self.servers.empty_sftp(folder)
        return self.site.publishing_site("sftp-" + folder, "sftp://%s:%d" % (self.servers.host,
                                                                                  self.servers.ssh_port),
                                         "root", target), target

    def check_tree(self, where):
        files = sum(len(names) for _, _, names in os.walk(where))
        if files != self.site.files:
            fail("%s holds %d files, not the %d of the site" % (where, files, self.site.files))

    def first_ftp(self):
        site = self.ftp_site("tessarin")
        seconds = self.timed(self.install(site), stdin=(FTP_PASSWORD + "\n").encode())
        self.check_tree(os.path.join(self.servers.home, "tessarin"))
        return seconds

    def first_sftp(self):
        site, target = self.sftp_site("tessarin")
        seconds = self.timed(self.install(site, password=False))
        self.check_tree(target)
        return seconds

    def mirror_ftp(self):
        remote = self.servers.empty_ftp("mirror")
        commands = "set ftp:ssl-allow no; set net:max-retries 1; mirror -R --parallel=1 %s %s; quit" % (
            self.site.staging, remote)
        seconds = self.timed(["lftp", "-u", "%s,%s" % (FTP_USER, FTP_PASSWORD), "-p",
                              str(self.servers.ftp_port), "-e", commands, self.servers.host])
        self.check_tree(os.path.join(self.servers.home, "mirror"))
        return seconds

    def rsync_sftp(self):
        remote = self.servers.empty_sftp("rsync")
        seconds = self.timed(["rsync", "-a", "-e", self.servers.ssh_command(), self.site.staging + "/",
                              "root@%s:%s/" % (self.servers.host, remote)])
        self.check_tree(remote)
        return seconds


def median_of(reps, measure):
    values = [measure() for _ in range(reps)]
    return statistics.median(values), values


def nothing_to_upload(output):
    if "\n0 to upload, 0 differ" not in "\n" + output or "\nUploaded 0 files" not in "\n" + output:
        fail("the check of a complete server found work: " + output[:500])


def peak_wrapper(ftp_program, record):
    """A stand-in FTP program that runs the real one under GNU time, its maximum into `record`."""
    wrapper = record + ".sh"
    with open(wrapper, "w") as f:
        f.write('#!/bin/sh\nexec %s -f %%M -a -o %s %s "$@"\n' % (GNU_TIME, record, ftp_program))
    os.chmod(wrapper, 0o755)
    return wrapper


def peaks_of(publisher, argv, stdin, record):
    """(tessarin-cli's own peak MB, the FTP program's peak MB) of one run of argv. The options
    must name the wrapper from peak_wrapper."""
    out = record + ".cli"
    for path in (record, out):
        if os.path.exists(path):
            os.remove(path)
    publisher.timed([GNU_TIME, "-f", "%M", "-o", out, *argv], stdin=stdin)
    with open(out) as f:
        tree = int(f.read().split()[-1]) / 1024.0
    with open(record) as f:
        program = max(int(line) for line in f.read().split()) / 1024.0
    # GNU time's figure for tessarin-cli is the larger of its own and its waited children's.
    return tree, program


def measure_first(args, site, servers, results):
    pub = Publisher(site, servers)
    reps = args.reps
    print("== first upload of %d pages, %d runs each ==" % (site.pages, reps), flush=True)
    ftp, ftp_runs = median_of(reps, pub.first_ftp)
    mirror, mirror_runs = median_of(reps, pub.mirror_ftp)
    sftp, sftp_runs = median_of(reps, pub.first_sftp)
    rsync, rsync_runs = median_of(reps, pub.rsync_sftp)
    for name, runs in (("tessarin FTP", ftp_runs), ("lftp mirror", mirror_runs), ("tessarin SFTP", sftp_runs),
                       ("rsync", rsync_runs)):
        print("  %-14s %s" % (name, " ".join("%.2f" % v for v in runs)), flush=True)
    results.append(("first upload by FTP, %d files" % site.files, "<= 0.5x mirroring client",
                    ftp, mirror, "lftp mirror -R --parallel=1", 0.5))
    results.append(("first upload by SFTP, %d files" % site.files, "<= 1.5x rsync -a over ssh",
                    sftp, rsync, "rsync -a over ssh", 1.5))


def measure_verify(args, site, servers, results, peaks):
    pub = Publisher(site, servers)
    reps = args.reps
    record = os.path.join(site.root, "ftp-peak")
    real_options = site.options
    site.options = os.path.join(site.root, "peak.ini")
    with open(real_options) as f:
        fields = f.read().split(",")
    fields[1] = '"%s"' % peak_wrapper(fields[1].strip('"'), record)
    with open(site.options, "w", newline="") as f:
        f.write(",".join(fields))
    print("== %d pages: first upload once under GNU time, then %d runs of a check with nothing to do =="
          % (site.pages, reps), flush=True)

    password = (FTP_PASSWORD + "\n").encode()
    ftp_site = pub.ftp_site("verify")
    start = time.perf_counter()
    peaks["FTP first upload"] = peaks_of(pub, pub.install(ftp_site), password, record)
    print("  FTP first upload %.2f s" % (time.perf_counter() - start), flush=True)
    pub.check_tree(os.path.join(servers.home, "verify"))
    peaks["FTP verify"] = peaks_of(pub, pub.install(ftp_site, "--verify", quiet=False), password, record)
    sftp_site, sftp_target = pub.sftp_site("verify")
    start = time.perf_counter()
    peaks["SFTP first upload"] = peaks_of(pub, pub.install(sftp_site, password=False), None, record)
    print("  SFTP first upload %.2f s" % (time.perf_counter() - start), flush=True)
    pub.check_tree(sftp_target)
    peaks["SFTP verify"] = peaks_of(pub, pub.install(sftp_site, "--verify", quiet=False, password=False), None, record)
    site.options = real_options

    def verify(site_file, stdin):
        argv = pub.install(site_file, "--verify", quiet=False, password=stdin is not None)
        return lambda: pub.timed(argv, stdin=stdin, check_output=nothing_to_upload)

    ftp, ftp_runs = median_of(reps, verify(ftp_site, password))
    sftp, sftp_runs = median_of(reps, verify(sftp_site, None))
    print("  FTP  %s\n  SFTP %s" % (" ".join("%.2f" % v for v in ftp_runs), " ".join("%.2f" % v for v in sftp_runs)))
    results.append(("`--verify`, nothing to do, %d files, FTP" % site.files, "<= 2 s", ftp, None, None, 2.0))
    results.append(("`--verify`, nothing to do, %d files, SFTP" % site.files, "<= 2 s", sftp, None, None, 2.0))


class SlowLink:
    """Client and servers each in a namespace of their own, joined by a link that delays each
    packet `delay_ms` each way."""

    def __init__(self, base, delay_ms, wire_cpu):
        self.base, self.delay_ms, self.wire_cpu = base, delay_ms, wire_cpu
        self.procs = []
        self.namespaces = []
        self.how = None

    @staticmethod
    def ip(*argv, ns=None):
        return run(in_ns(ns, ["ip", *argv]), check=False)[1] == 0

    def _ns(self, name):
        run(["ip", "netns", "add", name])
        self.namespaces.append(name)
        run(in_ns(name, ["ip", "link", "set", "lo", "up"]))

    def _address(self, ns, dev, addr):
        run(in_ns(ns, ["ip", "addr", "add", addr + "/24", "dev", dev]))
        run(in_ns(ns, ["ip", "link", "set", dev, "up"]))

    def start(self):
        """Empty when the link is up; else why there is none."""
        if shutil.which("ip") is None:
            return "ip (iproute2) is not installed"
        for name in (CLIENT_NS, SERVER_NS, WIRE_NS):
            if os.path.exists("/run/netns/" + name):
                return "the namespace %s is already there (another run?)" % name
        self._ns(CLIENT_NS)
        self._ns(SERVER_NS)
        if self._netem():
            self.how = "veth with netem on both ends"
            return ""
        run(["ip", "netns", "del", SERVER_NS])
        run(["ip", "netns", "del", CLIENT_NS])
        self.namespaces = []
        if not (shutil.which("vde_switch") and shutil.which("wirefilter")):
            return "the kernel has no netem, and vde_switch and wirefilter are not installed"
        self._ns(CLIENT_NS)
        self._ns(SERVER_NS)
        self._ns(WIRE_NS)
        self._wire()
        self.how = "vde_switch and wirefilter between two taps (the kernel has no netem)"
        return ""

    def _netem(self):
        run(["ip", "link", "add", "tbc0", "netns", CLIENT_NS, "type", "veth", "peer", "name", "tbs0",
             "netns", SERVER_NS])
        self._address(CLIENT_NS, "tbc0", CLIENT_ADDR)
        self._address(SERVER_NS, "tbs0", SERVER_ADDR)
        delay = "%dms" % self.delay_ms
        return (self.ip("-n", CLIENT_NS, "link") and
                run(["tc", "-n", CLIENT_NS, "qdisc", "add", "dev", "tbc0", "root", "netem", "delay", delay],
                    check=False)[1] == 0 and
                run(["tc", "-n", SERVER_NS, "qdisc", "add", "dev", "tbs0", "root", "netem", "delay", delay],
                    check=False)[1] == 0)

    def _wire(self):
        # client tbc0 = tbcw0 - bridge tbbra - tbtapa = vde_switch = wirefilter = tbtapb - bridge
        # tbbrb - tbsw0 = tbs0 server
        w = WIRE_NS
        run(["ip", "link", "add", "tbc0", "netns", CLIENT_NS, "type", "veth", "peer", "name", "tbcw0", "netns", w])
        run(["ip", "link", "add", "tbs0", "netns", SERVER_NS, "type", "veth", "peer", "name", "tbsw0", "netns", w])
        self._address(CLIENT_NS, "tbc0", CLIENT_ADDR)
        self._address(SERVER_NS, "tbs0", SERVER_ADDR)
        sock = os.path.join(self.base, "switch")
        pin = ["taskset", "-c", str(self.wire_cpu)]
        log = open(os.path.join(self.base, "wire.log"), "w")
        self.procs.append(subprocess.Popen(in_ns(w, pin + ["vde_switch", "--hub", "--tap", "tbtapa", "--sock", sock]),
                                           stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT))
        for _ in range(100):
            if os.path.exists(os.path.join(sock, "ctl")) and self.ip("link", "show", "tbtapa", ns=w):
                break
            time.sleep(0.05)
        self.procs.append(subprocess.Popen(
            in_ns(w, pin + ["wirefilter", "-v", sock + ":tap://tbtapb", "-d", str(self.delay_ms)]),
            stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT))
        for _ in range(100):
            if self.ip("link", "show", "tbtapb", ns=w):
                break
            time.sleep(0.05)
        for bridge, ports in (("tbbra", ("tbcw0", "tbtapa")), ("tbbrb", ("tbsw0", "tbtapb"))):
            run(in_ns(w, ["ip", "link", "add", bridge, "type", "bridge"]))
            run(in_ns(w, ["ip", "link", "set", bridge, "up"]))
            for port in ports:
                run(in_ns(w, ["ip", "link", "set", port, "master", bridge]))
                run(in_ns(w, ["ip", "link", "set", port, "up"]))

    @staticmethod
    def round_trip_ms(port):
        """The median time of five TCP connections to the server (one round trip each)."""
        probe = ("import socket,statistics,sys,time\nd=[]\nfor _ in range(5):\n"
                 " t=time.perf_counter(); socket.create_connection((sys.argv[1], int(sys.argv[2])), 5).close()\n"
                 " d.append(time.perf_counter()-t)\nprint(statistics.median(d)*1000)")
        out = subprocess.run(in_ns(CLIENT_NS, [sys.executable, "-c", probe, SERVER_ADDR, str(port)]),
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.decode().strip()
        return float(out) if out else None

    def stop(self):
        stop_all(self.procs)
        for name in reversed(self.namespaces):
            run(["ip", "netns", "del", name], check=False)


def measure_delay(args, cli, ftp_program, base, results, notes):
    link = SlowLink(base, args.delay_ms, args.wire_cpu)
    try:
        why = link.start()
        if why:
            print("== slow link left out: %s ==" % why, flush=True)
            notes.append("slow link left out: " + why)
            return
        site = Site(cli, ftp_program, os.path.join(base, "delay-site"), max(1, args.delay_files - speed.IMAGES))
        servers = Servers(os.path.join(base, "delay-servers"), SERVER_ADDR, SERVER_NS)
        servers.start()
        try:
            rtt = link.round_trip_ms(servers.ftp_port)
            notes.append("slow link: %s, %d ms each way, a TCP connect in %s ms"
                         % (link.how, args.delay_ms, "%.1f" % rtt if rtt is not None else "unknown"))
            print("== %d pages over a link of %d ms each way (%s; a TCP connect in %s ms), %d runs each =="
                  % (site.pages, args.delay_ms, link.how, "%.1f" % rtt if rtt else "?", args.delay_reps), flush=True)
            pub = Publisher(site, servers, CLIENT_NS)
            reps = args.delay_reps
            ftp, ftp_runs = median_of(reps, pub.first_ftp)
            mirror, mirror_runs = median_of(reps, pub.mirror_ftp)
            sftp, sftp_runs = median_of(reps, pub.first_sftp)
            rsync, rsync_runs = median_of(reps, pub.rsync_sftp)
            for name, runs in (("tessarin FTP", ftp_runs), ("lftp mirror", mirror_runs),
                               ("tessarin SFTP", sftp_runs), ("rsync", rsync_runs)):
                print("  %-14s %s" % (name, " ".join("%.2f" % v for v in runs)), flush=True)
            label = "%d files over %d ms each way" % (site.files, args.delay_ms)
            results.append(("FTP, " + label, "<= 0.5x mirroring client", ftp, mirror,
                             "lftp mirror -R --parallel=1", 0.5))
            results.append(("SFTP, " + label, "<= 1.5x rsync -a over ssh", sftp, rsync, "rsync -a over ssh", 1.5))
        finally:
            servers.stop()
    finally:
        link.stop()


def report(results, peaks, notes):
    print()
    print("| figure | target | tessarin-cli | baseline | ratio | met |")
    print("|---|---|---|---|---|---|")
    for figure, target, ours, theirs, name, bound in results:
        if theirs is None:
            print("| %s | %s | %.2f s | - | - | %s |" % (figure, target, ours, "yes" if ours <= bound else "NO"))
        else:
            ratio = ours / theirs
            print("| %s | %s | %.2f s | %s %.2f s | %.2fx | %s |"
                  % (figure, target, ours, name, theirs, ratio, "yes" if ratio <= bound else "NO"))
    if peaks:
        print()
        print("| peak memory | tessarin-cli (largest of it and its children) | FTP program | target <= 60 MB |")
        print("|---|---|---|---|")
        for name, (tree, program) in peaks.items():
            print("| %s | %.1f MB | %.1f MB | %s |" % (name, tree, program, "yes" if max(tree, program) <= 60 else "NO"))
    for note in notes:
        print("\n" + note)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--ftp", help="the FTP program (default: tessarin-ftp beside the CLI)")
    parser.add_argument("--reps", type=int, default=3)
    parser.add_argument("--files", type=int, default=5000, help="pages of the first uploads")
    parser.add_argument("--verify-files", type=int, default=20000, help="pages of the check and the peaks")
    parser.add_argument("--delay-files", type=int, default=1000,
                        help="files sent over the slow link (the site's images and the rest pages)")
    parser.add_argument("--delay-ms", type=int, default=50)
    parser.add_argument("--delay-reps", type=int, default=1,
                        help="runs over the slow link (one run of the mirroring client takes minutes)")
    parser.add_argument("--wire-cpu", type=int, default=2,
                        help="the processor of the delaying switch, outside the measured ones")
    parser.add_argument("--parts", default="first,verify,delay")
    parser.add_argument("--dir", default=tempfile.gettempdir())
    args = parser.parse_args()
    # Stopped from outside, the servers, the switch and the namespaces still go.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("publish.py: stopped"))
    if os.geteuid() != 0:
        fail("run as root: the servers run as root, as in the tests")
    missing = [tool for tool in NEEDED if shutil.which(tool) is None]
    if missing:
        fail("needs " + ", ".join(missing) + " (apt-get install pure-ftpd openssh-server openssh-client openssl lftp rsync)")
    if not os.path.exists(GNU_TIME):
        fail("needs GNU time at " + GNU_TIME + " (apt-get install time)")
    cli = os.path.abspath(args.cli)
    ftp_program = os.path.abspath(args.ftp or os.path.join(os.path.dirname(cli), "tessarin-ftp"))
    for program in (cli, ftp_program):
        if not os.access(program, os.X_OK):
            fail(program + " is not a program")
    parts = args.parts.split(",")
    print("processors: %s" % ",".join(str(c) for c in sorted(os.sched_getaffinity(0))), flush=True)

    base = tempfile.mkdtemp(prefix="tessarin-publish-", dir=args.dir)
    os.chmod(base, 0o711)
    results, peaks, notes = [], {}, []
    try:
        if "first" in parts or "verify" in parts:
            servers = Servers(os.path.join(base, "servers"))
            servers.start()
            try:
                if "first" in parts:
                    site = Site(cli, ftp_program, os.path.join(base, "site%d" % args.files), args.files)
                    measure_first(args, site, servers, results)
                    shutil.rmtree(site.root)
                    shutil.rmtree(servers.home + "/tessarin", ignore_errors=True)
                    shutil.rmtree(servers.home + "/mirror", ignore_errors=True)
                    shutil.rmtree(servers.sftp_root, ignore_errors=True)
                    os.makedirs(servers.sftp_root)
                if "verify" in parts:
                    site = Site(cli, ftp_program, os.path.join(base, "site%d" % args.verify_files), args.verify_files)
                    measure_verify(args, site, servers, results, peaks)
            finally:
                servers.stop()
        if "delay" in parts:
            measure_delay(args, cli, ftp_program, base, results, notes)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    report(results, peaks, notes)


if __name__ == "__main__":
    main()
