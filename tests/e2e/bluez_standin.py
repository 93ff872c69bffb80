#!/usr/bin/python3
"""A stand-in for BlueZ on a private system bus: one adapter and one recorded smart cube.

It owns org.bluez and answers what Qt Bluetooth's BlueZ D-Bus backend asks: the object manager
on "/", org.bluez.Adapter1 (Powered, Discovering, SetDiscoveryFilter, Start/StopDiscovery), a
Device1 (Name, Alias, Address, ManufacturerData built from the recorded address by the family's
layout, UUIDs, RSSI; Connect, Disconnect, ServicesResolved) and the recorded GATT services,
characteristics and their configuration descriptors (StartNotify, StopNotify, ReadValue,
WriteValue). Once the program has subscribed, the recording's notifications are sent as Value
changes in the recorded order and timing (sped up); where the recording has a write, the replay
waits for the program's write of those bytes.

The test steers it on org.vardel.Standin at /standin: Status() says "waiting", "playing n/m" or
"done"; Drop() ends the connection as a cube going out of range would; PauseAt(t) holds the
next replay before the first entry recorded after t ms ("paused"), Resume() goes on; Writes()
lists the program's writes as hex.

    bluez_standin.py RECORDING.json SPEED
"""
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

PROPS = "org.freedesktop.DBus.Properties"
OBJECT_MANAGER = "org.freedesktop.DBus.ObjectManager"
ADAPTER_PATH = "/org/bluez/hci0"
CCCD = "00002902-0000-1000-8000-00805f9b34fb"
# How long the replay waits for a recorded write the program does not make (the recorder's
# own probes), in seconds of real time.
WRITE_WAIT = 1.5


def byte_array(data):
    return dbus.Array([dbus.Byte(b) for b in data], signature="y")


def family_of(recording):
    return recording["protocol"]["id"]


def manufacturer_data(recording):
    """The advertisement's manufacturer data carrying the address, by each family's layout."""
    mac = recording["device"].get("mac")
    if not mac:
        return {}
    b = bytes(int(x, 16) for x in mac.split(":"))
    rev = bytes(reversed(b))
    family = family_of(recording)
    if family.startswith("gan-"):
        # company id 0x??01; the address last byte first in bytes 3..8
        return {0x0001: bytes([0x00, 0x02, 0x03]) + rev}
    if family == "moyu32":
        # the company id is the owner's account (0: unbound); the address reversed at the end
        return {0x0000: bytes([0x12, 0x34]) + rev}
    if family == "qiyi":
        return {0x0504: rev + bytes([0x00, 0x01])}
    return {}


class PropertyObject(dbus.service.Object):
    """An object with org.freedesktop.DBus.Properties over plain dictionaries per interface."""

    def __init__(self, bus, path, interfaces):
        self.path = path
        self.props = interfaces  # {interface: {name: value}}
        super().__init__(bus, path)

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        try:
            return self.props[interface][name]
        except KeyError:
            raise dbus.exceptions.DBusException("org.freedesktop.DBus.Error.InvalidArgs", "no property " + name)

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return dbus.Dictionary(self.props.get(interface, {}), signature="sv")

    @dbus.service.method(PROPS, in_signature="ssv")
    def Set(self, interface, name, value):
        self.props[interface][name] = value
        self.PropertiesChanged(interface, {name: value}, [])

    @dbus.service.signal(PROPS, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    def change(self, interface, **values):
        self.props[interface].update(values)
        self.PropertiesChanged(interface, dbus.Dictionary(values, signature="sv"), dbus.Array([], signature="s"))

    def managed(self):
        return dbus.Dictionary({i: dbus.Dictionary(p, signature="sv") for i, p in self.props.items()}, signature="sa{sv}")


class Root(dbus.service.Object):
    def __init__(self, bus, standin):
        self.standin = standin
        super().__init__(bus, "/")

    @dbus.service.method(OBJECT_MANAGER, out_signature="a{oa{sa{sv}}}")
    def GetManagedObjects(self):
        return dbus.Dictionary({o.path: o.managed() for o in self.standin.objects()}, signature="oa{sa{sv}}")

    @dbus.service.signal(OBJECT_MANAGER, signature="oa{sa{sv}}")
    def InterfacesAdded(self, path, interfaces):
        pass

    @dbus.service.signal(OBJECT_MANAGER, signature="oas")
    def InterfacesRemoved(self, path, interfaces):
        pass


class Adapter(PropertyObject):
    def __init__(self, bus, standin):
        self.standin = standin
        super().__init__(bus, ADAPTER_PATH, {"org.bluez.Adapter1": {
            "Address": "00:AA:BB:CC:DD:EE", "AddressType": "public", "Name": "standin", "Alias": "standin",
            "Class": dbus.UInt32(0), "Powered": dbus.Boolean(standin.powered), "Discoverable": dbus.Boolean(False),
            "Pairable": dbus.Boolean(True), "Discovering": dbus.Boolean(False),
            "UUIDs": dbus.Array([], signature="s"), "Modalias": "usb:v1D6Bp0246d0540"}})

    @dbus.service.method("org.bluez.Adapter1", in_signature="a{sv}")
    def SetDiscoveryFilter(self, properties):
        self.standin.log("SetDiscoveryFilter %s" % dict(properties))

    @dbus.service.method("org.bluez.Adapter1")
    def StartDiscovery(self):
        self.standin.log("StartDiscovery")
        self.change("org.bluez.Adapter1", Discovering=dbus.Boolean(True))
        # The cube is heard a moment later, as a new object.
        GLib.timeout_add(200, self.standin.advertise)

    @dbus.service.method("org.bluez.Adapter1")
    def StopDiscovery(self):
        self.standin.log("StopDiscovery")
        self.change("org.bluez.Adapter1", Discovering=dbus.Boolean(False))

    @dbus.service.method("org.bluez.Adapter1", in_signature="o")
    def RemoveDevice(self, path):
        pass


class Device(PropertyObject):
    def __init__(self, bus, standin, path, recording, address):
        self.standin = standin
        services = []
        for t in recording["traffic"]:
            if t["op"] == "discover-service" and t["service"] not in services:
                services.append(t["service"])
        name = recording["device"]["name"]
        super().__init__(bus, path, {"org.bluez.Device1": {
            "Address": address, "AddressType": "public", "Name": name, "Alias": name,
            "Adapter": dbus.ObjectPath(ADAPTER_PATH), "Paired": dbus.Boolean(False), "Trusted": dbus.Boolean(False),
            "Blocked": dbus.Boolean(False), "LegacyPairing": dbus.Boolean(False), "Connected": dbus.Boolean(False),
            "ServicesResolved": dbus.Boolean(False), "RSSI": dbus.Int16(-52),
            "UUIDs": dbus.Array(services, signature="s"),
            "ManufacturerData": dbus.Dictionary({dbus.UInt16(k): byte_array(v) for k, v in manufacturer_data(recording).items()},
                                                signature="qv")}})

    @dbus.service.method("org.bluez.Device1")
    def Connect(self):
        self.standin.log("Connect")
        GLib.timeout_add(50, self.standin.connected)

    @dbus.service.method("org.bluez.Device1")
    def Disconnect(self):
        self.standin.log("Disconnect")
        self.standin.disconnected()


class Characteristic(PropertyObject):
    def __init__(self, bus, standin, path, service_path, uuid, flags):
        self.standin = standin
        self.uuid = uuid
        super().__init__(bus, path, {"org.bluez.GattCharacteristic1": {
            "UUID": uuid, "Service": dbus.ObjectPath(service_path), "Flags": dbus.Array(flags, signature="s"),
            "Value": byte_array(b""), "Notifying": dbus.Boolean(False)}})

    @dbus.service.method("org.bluez.GattCharacteristic1", in_signature="a{sv}", out_signature="ay")
    def ReadValue(self, options):
        value = self.standin.read_value(self.uuid)
        self.props["org.bluez.GattCharacteristic1"]["Value"] = byte_array(value)
        return byte_array(value)

    @dbus.service.method("org.bluez.GattCharacteristic1", in_signature="aya{sv}")
    def WriteValue(self, value, options):
        self.standin.written(self.uuid, bytes(value))

    @dbus.service.method("org.bluez.GattCharacteristic1")
    def StartNotify(self):
        self.change("org.bluez.GattCharacteristic1", Notifying=dbus.Boolean(True))
        self.standin.subscribed(self.uuid)

    @dbus.service.method("org.bluez.GattCharacteristic1")
    def StopNotify(self):
        self.change("org.bluez.GattCharacteristic1", Notifying=dbus.Boolean(False))

    def notify(self, data):
        if self.props["org.bluez.GattCharacteristic1"]["Notifying"]:
            self.change("org.bluez.GattCharacteristic1", Value=byte_array(data))


class Descriptor(PropertyObject):
    def __init__(self, bus, path, char_path):
        super().__init__(bus, path, {"org.bluez.GattDescriptor1": {
            "UUID": CCCD, "Characteristic": dbus.ObjectPath(char_path), "Value": byte_array(b"\x00\x00")}})

    @dbus.service.method("org.bluez.GattDescriptor1", in_signature="a{sv}", out_signature="ay")
    def ReadValue(self, options):
        return byte_array(b"\x00\x00")

    @dbus.service.method("org.bluez.GattDescriptor1", in_signature="aya{sv}")
    def WriteValue(self, value, options):
        pass


class Control(dbus.service.Object):
    def __init__(self, bus, standin):
        self.standin = standin
        super().__init__(bus, "/standin")

    @dbus.service.method("org.vardel.Standin", out_signature="s")
    def Status(self):
        return self.standin.status()

    @dbus.service.method("org.vardel.Standin")
    def Drop(self):
        self.standin.log("Drop")
        self.standin.disconnected()

    @dbus.service.method("org.vardel.Standin", in_signature="d")
    def PauseAt(self, t):
        self.standin.pause_at = float(t)

    @dbus.service.method("org.vardel.Standin")
    def Resume(self):
        self.standin.resume()

    @dbus.service.method("org.vardel.Standin", out_signature="as")
    def Writes(self):
        return dbus.Array([w.hex().upper() for _, w in self.standin.all_writes], signature="s")


class Standin:
    def __init__(self, bus, recording, speed, powered=True):
        self.bus = bus
        self.recording = recording
        self.speed = speed
        self.powered = powered
        self.root = Root(bus, self)
        self.adapter = Adapter(bus, self)
        self.control = Control(bus, self)
        self.device = None
        self.device_path = ADAPTER_PATH + "/dev_12_34_56_78_9A_BC"
        self.gatt = []
        self.chars = {}
        self.all_writes = []
        self.pending_writes = []
        self.notify_chars = {t["characteristic"] for t in recording["traffic"] if t["op"] == "notify"}
        self.subscriptions = set()
        self.cursor = None  # the replay's place in the traffic; None: not playing
        self.timer = None
        self.waited = 0.0
        self.plays = 0
        self.pause_at = None
        self.paused = False
        # The replay begins with the first write or notification after the discovery.
        ops = [t["op"] for t in recording["traffic"]]
        self.start_at = next(k for k, op in enumerate(ops) if op in ("write", "notify", "read"))
        self.replayed = [k for k in range(self.start_at, len(ops)) if ops[k] == "notify"]

    def log(self, text):
        print("standin: " + text, file=sys.stderr, flush=True)

    def objects(self):
        objs = [self.adapter]
        if self.device:
            objs.append(self.device)
            objs.extend(self.gatt)
        return objs

    def advertise(self):
        if self.device:
            return False
        self.device = Device(self.bus, self, self.device_path, self.recording, "12:34:56:78:9A:BC")
        self.make_gatt()
        self.root.InterfacesAdded(self.device_path, self.device.managed())
        return False

    def make_gatt(self):
        services, chars = [], {}
        for t in self.recording["traffic"]:
            if t["op"] == "discover-service" and t["service"] not in services:
                services.append(t["service"])
            if t["op"] == "discover-char":
                chars.setdefault(t["service"], [])
                if t["characteristic"] not in chars[t["service"]]:
                    chars[t["service"]].append(t["characteristic"])
        used = {}
        for t in self.recording["traffic"]:
            if t["op"] in ("notify", "write", "read"):
                used.setdefault(t["characteristic"], set()).add(t["op"])
        handle = 0x000c
        for s in services:
            spath = "%s/service%04x" % (self.device_path, handle)
            handle += 1
            service = PropertyObject(self.bus, spath, {"org.bluez.GattService1": {
                "UUID": s, "Primary": dbus.Boolean(True), "Device": dbus.ObjectPath(self.device_path),
                "Includes": dbus.Array([], signature="o")}})
            self.gatt.append(service)
            for c in chars.get(s, []):
                cpath = "%s/char%04x" % (spath, handle)
                handle += 1
                ops = used.get(c, {"notify", "write"})
                flags = []
                if "read" in ops:
                    flags.append("read")
                if "write" in ops:
                    flags += ["write-without-response", "write"]
                if "notify" in ops:
                    flags.append("notify")
                ch = Characteristic(self.bus, self, cpath, spath, c, flags)
                self.gatt.append(ch)
                self.chars[c] = ch
                if "notify" in ops:
                    dpath = "%s/desc%04x" % (cpath, handle)
                    handle += 1
                    self.gatt.append(Descriptor(self.bus, dpath, cpath))

    def connected(self):
        if not self.device:
            return False
        self.device.change("org.bluez.Device1", Connected=dbus.Boolean(True))
        self.device.change("org.bluez.Device1", ServicesResolved=dbus.Boolean(True))
        return False

    def disconnected(self):
        self.stop_replay()
        self.subscriptions.clear()
        for ch in self.chars.values():
            ch.props["org.bluez.GattCharacteristic1"]["Notifying"] = dbus.Boolean(False)
        if self.device and self.device.props["org.bluez.Device1"]["Connected"]:
            self.device.change("org.bluez.Device1", ServicesResolved=dbus.Boolean(False))
            self.device.change("org.bluez.Device1", Connected=dbus.Boolean(False))

    def subscribed(self, uuid):
        self.subscriptions.add(uuid)
        if self.cursor is None and self.notify_chars <= self.subscriptions:
            self.start_replay()

    def read_value(self, uuid):
        value = b""
        for t in self.recording["traffic"]:
            if t["op"] == "read" and t["characteristic"] == uuid:
                return bytes.fromhex(t["data"])
            if t["op"] == "notify" and t["characteristic"] == uuid and not value:
                value = bytes.fromhex(t["data"])
        return value

    def written(self, uuid, data):
        self.all_writes.append((uuid, data))
        self.pending_writes.append((uuid, data))

    # ---- the replay
    def start_replay(self):
        self.log("replay begins")
        self.plays += 1
        self.cursor = self.start_at
        self.pending_writes = list(self.all_writes[-8:])  # the program may have written before subscribing
        self.waited = 0.0
        self.schedule(0)

    def stop_replay(self):
        self.paused = False
        if self.timer:
            GLib.source_remove(self.timer)
            self.timer = None
        self.cursor = None

    def schedule(self, seconds):
        self.timer = GLib.timeout_add(max(0, int(seconds * 1000)), self.step)

    def step(self):
        self.timer = None
        traffic = self.recording["traffic"]
        while self.cursor is not None and self.cursor < len(traffic):
            t = traffic[self.cursor]
            if self.pause_at is not None and t["t"] > self.pause_at:
                self.pause_at = None
                self.paused = True
                self.log("paused")
                return False
            if t["op"] == "write":
                want = (t["characteristic"], bytes.fromhex(t["data"]))
                if want in self.pending_writes:
                    self.pending_writes.remove(want)
                elif self.waited < WRITE_WAIT:
                    self.waited += 0.05
                    self.schedule(0.05)
                    return False
                else:
                    self.log("no write %s from the program; going on" % t["data"])
                self.waited = 0.0
            elif t["op"] == "notify":
                ch = self.chars.get(t["characteristic"])
                if ch:
                    ch.notify(bytes.fromhex(t["data"]))
            self.cursor += 1
            if self.cursor < len(traffic):
                gap = (traffic[self.cursor]["t"] - t["t"]) / 1000.0 / self.speed
                if gap > 0.001:
                    self.schedule(gap)
                    return False
        if self.cursor is not None:
            self.log("replay done")
        return False

    def resume(self):
        if self.paused:
            self.paused = False
            self.schedule(0)

    def status(self):
        if self.paused:
            return "paused"
        if self.cursor is None:
            return "waiting"
        if self.cursor >= len(self.recording["traffic"]):
            return "done %d" % self.plays
        return "playing %d/%d" % (self.cursor, len(self.recording["traffic"]))


def main():
    recording = json.load(open(sys.argv[1]))
    speed = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    powered = not (len(sys.argv) > 3 and sys.argv[3] == "off")
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    Standin(bus, recording, speed, powered)
    # Owned last, so a client that sees the name finds every object.
    name = dbus.service.BusName("org.bluez", bus)
    print("standin: ready", file=sys.stderr, flush=True)
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
