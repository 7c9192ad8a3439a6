// The trap bar: four throwable trap slots, one armed for the next map click.
#pragma once

class TrapBar {
 public:
  static TrapBar& instance();
  // True when a trap was armed and is now cancelled.
  bool cancel_armed();
  void arm_slot(int slot);
  void open_wheel() { wheel_open_ = true; }
  // -1 while none is armed.
  int armed_slot() const { return armed_; }
  bool wheel_open() const { return wheel_open_; }
  void reset();

 private:
  TrapBar() = default;
  int armed_ = -1;
  bool wheel_open_ = false;
};
