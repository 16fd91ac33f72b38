// Arbitrary writes, steps, faults and link changes against the simulated controller.
// Input: a sequence of operations, each an op byte followed by its arguments.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/ByteReader.h"
#include "sim/SimController.h"
#include "sim/SimFrameDump.h"

// Each input builds its own controller, so no fault, link state or received frame carries over to
// the next one. Modules are added before the link is opened, and the loop then feeds operations
// until the bytes or the operation limit run out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sim::SimController robot;
    robot.setLinkEventInterval(0);
    robot.addModule(sim::SimModule::ofType(17091, 1, 2));
    robot.addModule(sim::SimModule::ofType(18012, 2, 255, 255));
    robot.connect(robot.address());
    robot.step(0.0);

    fuzz_support::ByteReader in{data, size};
    int ops = 0;
    while (!in.done() && ++ops < 4096) {
        const uint8_t op = in.byte();
        switch (op % 8) {
            case 0:
            case 1:
            case 2: {  // write n bytes
                const size_t n = in.byte();
                // A length beyond the input is cut to what is left: n = 200 with 50 bytes
                // remaining writes 50. The subtraction relies on in.pos never passing size.
                const size_t take = n < size - in.pos ? n : size - in.pos;
                robot.write(data + in.pos, take);
                in.pos += take;
                break;
            }
            case 3:
                robot.step(in.byte() / 256.0);
                break;
            case 4: {  // reply faults
                const uint8_t which = in.byte();
                // Read as signed, so byte 255 becomes -1 and negative counts reach the fault
                // settings too.
                const int count = static_cast<int8_t>(in.byte());
                // A reference into the controller: a fault set here stays for later operations
                // until something changes it.
                sim::SimFault& f = robot.faults();
                switch (which % 7) {
                    case 0: f.silent = count & 1; break;
                    case 1: f.dropReplies = count; break;
                    case 2: f.duplicateReplies = count; f.duplicateGap = (count & 3) / 64.0; break;
                    case 3: f.truncateReplies = count; f.truncateTo = count; break;
                    case 4: f.corruptReplies = count; break;
                    case 5: f.replyDelay = (count & 15) / 32.0; break;
                    // For example, count 2 gives 20002 and count -1 gives -9985.
                    case 6: f.onlyKey = count * 10000 + (count & 15); break;
                }
                break;
            }
            case 5: {  // link
                const uint8_t which = in.byte();
                if (which % 4 == 0) robot.dropLink();
                if (which % 4 == 1) robot.disconnect();
                if (which % 4 == 2) robot.connect(robot.address());
                // The low two bits choose the action and the rest give the count: 23 selects this
                // case with 5 writes.
                if (which % 4 == 3) robot.faults().dropLinkAfterWrites = which >> 2;
                break;
            }
            case 6: {  // unsolicited frame
                const size_t n = in.byte() % 32;
                std::vector<uint8_t> bytes;
                // The frame may end up shorter than n when the input runs out, while the delay
                // below still follows n.
                for (size_t i = 0; i < n && !in.done(); ++i) bytes.push_back(in.byte());
                robot.inject(bytes, (n & 7) / 64.0);
                break;
            }
            default:
                robot.setReplyLatency(in.byte() / 512.0);
                break;
        }
    }
    // Long enough for late replies: the largest delay, 15/32, and the largest latency, 255/512,
    // add up to about 0.97.
    robot.step(1.0);
    if (!robot.received().empty() && sim::SimFrameDump::format(robot.received()).empty()) __builtin_trap();
    return 0;
}
