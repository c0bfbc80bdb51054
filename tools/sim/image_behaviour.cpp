// The image page's store: "1STR" starts it, the device answers "STR1", and
// some time later reports "STR0" on its own.
#include "behaviours.h"

namespace zeph {

namespace {

class ImageStore : public SimBehaviour {
public:
    void afterCommand(SimDevice& device, const SimCommand& c, QByteArray&) override
    {
        if (c.reg != Reg::STORE || !c.hasValue || (c.value & 0xFFu) == 0) return;
        ++generation_;
        const unsigned mine = generation_;
        device.after(device.storeMs(), [this, &device, mine] {
            // A later store restarts the time.
            if (mine != generation_) return;
            device.setValue(Reg::STORE, 0);
            device.report(Reg::STORE);
        });
    }

private:
    unsigned generation_ = 0;
};

}  // namespace

std::unique_ptr<SimBehaviour> makeImageStoreBehaviour()
{
    return std::make_unique<ImageStore>();
}

}  // namespace zeph
