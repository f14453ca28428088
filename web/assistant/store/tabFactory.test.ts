import { describe, expect, it } from 'vitest';
import { readConversationDetail } from './conversations';
import { titleFromQuestion } from './tabFactory';

const a39 = 'a'.repeat(39);

describe('titles made from a question', () => {
  it.each<[string, string, string]>([
    ['a short question stays whole', '  How is AAPL?  ', 'How is AAPL?'],
    ['a long question is cut at 40 characters', 'b'.repeat(50), `${'b'.repeat(40)}...`],
    ['an emoji ending the 40 characters is not cut', `${a39}🚀`, `${a39}🚀`],
    ['an emoji after the 40th character goes whole', `${'b'.repeat(40)}🚀 to the moon`, `${'b'.repeat(40)}...`],
    ['a flag straddling the limit is kept whole', `${a39}🇺🇸 markets`, `${a39}🇺🇸...`],
  ])('%s', (_case, question, title) => {
    expect(titleFromQuestion(question)).toBe(title);
  });

  it('names an untitled server conversation after its first message without splitting an emoji', () => {
    const detail = readConversationDetail({ id: 'c1', title: '', messages: [{ id: 'm1', role: 'USER', content: `${a39}📈 and more` }] }, 'Conversation');
    expect(detail?.title).toBe(`${a39}📈`);
  });
});
