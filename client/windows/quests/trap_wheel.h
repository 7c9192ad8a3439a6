// The trap wheel that a held key opens over the world to pick a trap.
#pragma once

// Least form: the wheel is not drawn yet; opening it is only remembered.
void open_trap_wheel();
bool trap_wheel_open();
void close_trap_wheel();
