#!/bin/sh
# Stands in for pppd in the dial-up tests. Takes pppd's arguments, runs the connect option the
# way pppd does (through /bin/sh), and prints pppd's log lines for FAKE_PPPD_SCENARIO:
#   connect (default)  dial, authenticate and stay connected until SIGTERM, or until the file
#                      $FAKE_PPPD_DIR/drop appears ("Modem hangup", status 16)
#   stubborn           the same, but SIGTERM is ignored
#   auth-fail          PAP authentication fails (status 19)
#   no-kernel          the kernel lacks PPP (status 1, as pppd on a machine without /dev/ppp)
#   mute               a hung pppd: prints nothing, never dials and ignores SIGTERM
#   quiet              prints nothing and never dials; at SIGTERM it creates the file
#                      $FAKE_PPPD_DIR/terminated and ends (status 5) without a word
# Its process id goes to $FAKE_PPPD_DIR/pid, and, once its signal handling is set up, into the
# FIFO $FAKE_PPPD_DIR/started when there is one (a test waits on it for a pppd that prints nothing).
device=$1
connect=
while [ $# -gt 0 ]; do
    if [ "$1" = connect ]; then
        connect=$2
        shift
    fi
    shift
done
scenario=${FAKE_PPPD_SCENARIO:-connect}
case $scenario in
stubborn | mute) trap '' TERM ;;
quiet) trap ': > "$FAKE_PPPD_DIR/terminated"; exit 5' TERM ;;
*) trap 'echo "Terminating on signal 15"; exit 5' TERM ;;
esac
echo $$ > "$FAKE_PPPD_DIR/pid.new" && mv "$FAKE_PPPD_DIR/pid.new" "$FAKE_PPPD_DIR/pid"
if [ -p "$FAKE_PPPD_DIR/started" ]; then
    echo $$ > "$FAKE_PPPD_DIR/started"
fi
if [ "$scenario" = mute ] || [ "$scenario" = quiet ]; then
    # A wait for a child, unlike the child itself, lets the trap run at once.
    while :; do
        sleep 1 > /dev/null 2>&1 &
        wait $!
    done
fi
if [ "$scenario" = no-kernel ]; then
    echo "Couldn't open the /dev/ppp device: No such file or directory"
    exit 1
fi
/bin/sh -c "$connect" || { echo "Connect script failed"; exit 8; }
echo "Serial connection established."
echo "Using interface ppp0"
echo "Connect: ppp0 <--> $device"
if [ "$scenario" = auth-fail ]; then
    echo "PAP authentication failed"
    exit 19
fi
echo "PAP authentication succeeded"
echo "local  IP address 10.64.64.1"
echo "remote IP address 10.64.64.64"
while [ ! -e "$FAKE_PPPD_DIR/drop" ]; do
    sleep 0.05
done
echo "Modem hangup"
exit 16
