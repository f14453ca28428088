import { describe, expect, it } from 'vitest';
import { displayHost, safeWebUrl, secFilingLink } from './links';

describe('outside links', () => {
  it.each([
    ['https://example.com/a', 'https://example.com/a'],
    ['http://example.com', 'http://example.com/'],
    ['javascript:alert(1)', null],
    ['data:text/html,x', null],
    ['file:///etc/passwd', null],
    ['not a url', null],
    [undefined, null],
  ])('%s → %s', (input, output) => expect(safeWebUrl(input)).toBe(output));

  it.each([
    ['https://www.sec.gov/Archives/edgar/data/320193/000032019326000010/aapl-10q.htm', '0000320193-26-000010', 'https://www.sec.gov/Archives/edgar/data/320193/000032019326000010/0000320193-26-000010-index.htm'],
    ['https://data.sec.gov/Archives/edgar/data/320193/000032019326000010/x.htm', undefined, 'https://www.sec.gov/Archives/edgar/data/320193/000032019326000010/0000320193-26-000010-index.htm'],
    ['https://www.sec.gov/Archives/edgar/data/320193/000032019326000010/x.htm', '0000320193-26-000011', null],
    ['https://www.sec.gov/Archives/edgar/data/AAPL/000032019326000010/x.htm', undefined, null],
    ['http://www.sec.gov/Archives/edgar/data/320193/000032019326000010/x.htm', undefined, null],
    ['https://www.sec.gov.evil.example/Archives/edgar/data/320193/000032019326000010/x.htm', undefined, null],
    ['https://evil.example/Archives/edgar/data/320193/000032019326000010/x.htm', undefined, null],
    ['https://www.sec.gov:8443/cgi-bin/browse-edgar', undefined, null],
    ['https://www.sec.gov/cgi-bin/browse-edgar?CIK=320193', undefined, 'https://www.sec.gov/cgi-bin/browse-edgar?CIK=320193'],
    ['https://www.sec.gov/cgi-bin/browse-edgar', 'bad', null],
  ])('%s (%s) → %s', (fileUrl, accession, link) => expect(secFilingLink(fileUrl, accession)).toBe(link));

  // The API server's filing archive stands in for the SEC's site offline, for filing folders only.
  it.each([
    ['http://127.0.0.1:8080/Archives/edgar/data/320193/000032019326000010/0000320193-26-000010-index.htm', '0000320193-26-000010', 'http://127.0.0.1:8080/Archives/edgar/data/320193/000032019326000010/0000320193-26-000010-index.htm'],
    ['http://127.0.0.1:8080/Archives/edgar/data/320193/000032019326000010/x.htm', '0000320193-26-000011', null],
    ['http://127.0.0.1:8080/auth/me', undefined, null],
    ['http://127.0.0.1:9090/Archives/edgar/data/320193/000032019326000010/x.htm', undefined, null],
    ['javascript://127.0.0.1:8080/Archives/edgar/data/320193/000032019326000010/x.htm', undefined, null],
  ])('on the archive: %s (%s) → %s', (fileUrl, accession, link) => expect(secFilingLink(fileUrl, accession, 'http://127.0.0.1:8080')).toBe(link));

  it('shows homepages without scheme, www and trailing slash', () => {
    expect(displayHost('https://www.apple.com/')).toBe('apple.com');
  });
});
