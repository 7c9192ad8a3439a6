#include "client/ui/cc/button.h"

namespace cc {

void button::on_clicked() {
  if (feedback_) feedback_();
  if (on_click_) on_click_(id_);
}

}  // namespace cc
