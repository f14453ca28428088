export { startDeepLinkRouter } from './start';
export { AUTH_DEEPLINK_COMPLETE_EVENT, BROKERAGE_CALLBACK_EVENT, DEEP_LINK_EVENT } from './router';
export type { BrokerageCallbackResult } from './routes';
