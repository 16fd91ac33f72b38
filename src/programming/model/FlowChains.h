#pragma once

class ElementImage;
class ElementUnit;

// How the repeat, if and if-else blocks run the chain in one of their mouths: the chain's last
// block hands on to where the owner would have handed on (its return-to block, else the block
// below it), and the chain's first block is started at once.
class FlowChains {
public:
    // The first body piece of the block, in list order, whose mouth holds a chain; null if none.
    static ElementImage* firstFilledMouth(const ElementUnit* owner);
    // Starts `head` on behalf of `owner` with the owner's exit at the chain's end.
    static void runWithExit(ElementUnit* owner, ElementUnit* head);
    // Starts `head` on behalf of `owner`; the chain's last block hands back to `returnTo`.
    static void run(ElementUnit* owner, ElementUnit* head, ElementUnit* returnTo);
};
