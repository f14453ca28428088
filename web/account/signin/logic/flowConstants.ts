/** Timings and fixed values of the provider sign-in flows. */

/** Background poll and browser-wait poll. */
export const POLL_INTERVAL_MS = 1500;
/** Overall limit of one browser wait. */
export const BROWSER_WAIT_DEADLINE_MS = 90_000;
/** Background poll: 80 attempts at 1500 ms, two minutes. */
export const BACKGROUND_POLL_LIMIT = 80;
/** After the user returns to the window without a result, the wait ends as abandoned. */
export const FOCUS_RETURN_GRACE_MS = 3500;
/** A return within this time of leaving is ignored. */
export const QUICK_REFOCUS_MS = 1500;
/** Polls of the "Completing sign-in…" button. */
export const MANUAL_COMPLETION_ATTEMPTS = 8;
/** Passed to the web-authentication sheet. */
export const CALLBACK_SCHEME = 'vask';
/** Where the API server sends the desktop result. */
export const CALLBACK_URL = 'vask://auth-callback';

/** Markers carried by failure messages between the steps of a flow. */
export const FLOW_NOT_COMPLETED = 'flow_not_completed';
export const FLOW_COMPLETED_BY_DEEPLINK = 'flow_completed_by_deeplink';
