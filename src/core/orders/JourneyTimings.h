#pragma once

// Waits of the customer journey. One set for the process; tests shorten them so they never
// sit out real seconds, and reset() puts the defaults back.
struct JourneyTimings
{
    static constexpr int kContactSaveDelayMs = 2000;     // contact details saved after the last change
    static constexpr int kPaymentPollMs = 3000;          // next payment status request after a reply
    static constexpr int kAutoStartMs = 10000;           // machine started when the customer does nothing
    static constexpr int kStartFailureNoticeMs = 4000;   // apology shown after a failed start
    static constexpr int kFollowUpLimitMs = 30 * 60000;  // an unpaid order is followed this long after its code showed
    static constexpr int kMinuteMs = 60000;              // one minute of a machine's expected running time

    int contactSaveDelayMs = kContactSaveDelayMs;
    int paymentPollMs = kPaymentPollMs;
    int autoStartMs = kAutoStartMs;
    int startFailureNoticeMs = kStartFailureNoticeMs;
    int followUpLimitMs = kFollowUpLimitMs;
    int minuteMs = kMinuteMs;

    static JourneyTimings &current()
    {
        static JourneyTimings timings;
        return timings;
    }
    static void reset() { current() = JourneyTimings{}; }

    // The given set, or the kiosk's own when none is given.
    static const JourneyTimings &orDefaults(const JourneyTimings *timings)
    {
        static const JourneyTimings defaults;
        return timings ? *timings : defaults;
    }
};
